'use strict';
// Demo files for the activity report: offers and requests of several property types and
// their archived twins, registered over the past eleven months, so every quick range and both
// tiles of the report show their own figures.

module.exports = function (api) {
  api.seed((state, { demo }) => {
    const initial = state.data.initial;
    if (!demo || !initial || !initial.records || !Array.isArray(initial.records.property)) return;
    const day = 86400000;
    const now = Date.now();
    for (let i = 1; i <= 60; i++) {
      const live = 1 + (i % 8);
      const trade = i % 3 === 0 ? live + 8 : live;
      const age = (i * 5 + (i % 4)) * day;
      initial.records.property.push({
        _id: `demo-r${i}`, type: 50 + (i % 5), trade_ref: trade,
        code: { auto: 3000 + i, manual: `R${i}` },
        info: { desc: `فایل گزارش ${i}`, address: `خیابان ${i % 30}`, room: 1 + (i % 3), build_year: 1390 + (i % 12) },
        meter: { area: 60 + (i % 120) }, price: { price_1: 2000000000 + i * 5000000, price_2: 0 },
        dates: { register: now - age, create: now - age },
        status: { delete: false, is_private: false, ad: 0 }, wc: [1],
        agent_ref: i % 2 === 0 ? { _id: 'demo-a1' } : undefined,
      });
    }
  });
};
