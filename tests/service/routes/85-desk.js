'use strict';
// The home desk's paths: the header counts, the latest announcements with their seen reports,
// the user's channel, and the cabinet delete and access calls (the client joins them with two
// slashes, "shelf//<id>"; the log keeps that in `arrivedPath`).
//
//   /__state {data: {desk: {
//     count:         {task, conversation}     the answer's data.count (absent: {task: 0, conversation: 0})
//     announcements: [record, …]              the answer's data (absent: none)
//     channel:       record | null            the answer's data of GET channel/
//     member:        true                     every token counts as a plain agency member
//   }}}
// A token bound by the sign-in (routes/50-auth.js) to a membership that is not the deputy's is
// a plain member too; members may not delete cabinets or change their access.

module.exports = function (api) {
  api.seed((state, { demo }) => {
    state.data.desk = { seen: [] };
    if (!demo) return;
    const records = JSON.parse(require('fs').readFileSync(require('path').join(__dirname, '..', 'demo', 'desk.json'), 'utf8'));
    Object.assign(state.data.desk, records.desk || {});
    // A few hundred more files for the binders to count: offers and requests of every kind,
    // some older than a month, and archived rents coming due.
    const initial = state.data.initial;
    if (initial && initial.records && Array.isArray(initial.records.property)) {
      const month = 2629743000;
      const now = Date.now();
      for (let i = 1; i <= 300; i++) {
        const trade = i % 25 === 0 ? 10 : [1, 2, 3, 4, 5, 6][i % 6];
        const age = trade === 10 ? 12 * month : (i % 4 === 0 ? 2 * month : (i % 20) * 86400000);
        initial.records.property.push({
          _id: `demo-g${i}`, type: 50 + (i % 6), trade_ref: trade,
          code: { auto: 2000 + i, manual: `G${i}` },
          info: { desc: `فایل ${i}`, address: `خیابان ${i % 40}`, room: 1 + (i % 4), build_year: 1380 + (i % 25) },
          meter: { area: 50 + (i % 150) }, price: { price_1: 1000000000 + i * 10000000, price_2: 0 },
          dates: { register: now - age, create: now - age },
          status: { delete: false, is_private: false, ad: 0 }, wc: [1],
        });
      }
    }
  });

  // Banner pictures of the demo announcements.
  api.route('GET', '/banner/:n', (ctx) => {
    const n = String(ctx.params.n).replace(/[^0-9]/g, '') || '1';
    const colours = { 1: ['#1565C0', '#42A5F5'], 2: ['#6A1B9A', '#AB47BC'], 3: ['#2E7D32', '#66BB6A'] };
    const texts = { 1: 'خبرهای تازه کلوارو', 2: 'گفتگو با همکاران', 3: 'نسخه جدید آماده است' };
    const [a, b] = colours[n] || colours[1];
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="400" height="860" viewBox="0 0 400 860">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${a}"/><stop offset="1" stop-color="${b}"/></linearGradient></defs>
<rect x="10" y="10" width="380" height="840" rx="30" fill="url(#g)"/>
<circle cx="200" cy="300" r="110" fill="#ffffff" fill-opacity="0.25"/>
<text x="200" y="560" font-size="34" font-family="Noto Sans Arabic, sans-serif" fill="#ffffff" text-anchor="middle" direction="rtl">${texts[n] || texts[1]}</text>
</svg>`;
    return {
      status: 200,
      respond: (res) => {
        res.writeHead(200, { 'Content-Type': 'image/svg+xml' });
        res.end(svg);
      },
    };
  });

  function withBase(ctx, list) {
    const base = `http://${ctx.headers.host}/`;
    return list.map((a) => {
      const out = Object.assign({}, a);
      for (const key of ['image', 'lottie']) {
        if (typeof out[key] === 'string') out[key] = out[key].replace('{base}', base);
      }
      return out;
    });
  }

  function desk(state) {
    if (!state.data.desk) state.data.desk = { seen: [] };
    if (!state.data.desk.seen) state.data.desk.seen = [];
    return state.data.desk;
  }

  function managerLevel(ctx) {
    const d = desk(ctx.state);
    if (d.member) return false;
    const auth = ctx.state.data.auth;
    const token = api.bearer(ctx);
    const binding = auth && auth.bound && token ? auth.bound[token] : undefined;
    if (!binding || !binding.agent_id) return true;
    const membership = (auth.agents || []).find((m) =>
      m.user_ref && m.user_ref._id === binding.user_id && m.agent_ref && m.agent_ref._id === binding.agent_id);
    return !!membership && membership.type === 2;
  }

  const isText = (v) => typeof v === 'string';
  const isTextList = (v) => Array.isArray(v) && v.every(isText);

  api.route('GET', '/v1/common/count', api.guarded((ctx) =>
    api.ok({ count: desk(ctx.state).count || { task: 0, conversation: 0 } })));

  api.route('GET', '/v1/announcement/latest', api.guarded((ctx) => {
    if (ctx.query.version !== '230' || ctx.query.platform !== '64') {
      return api.fail(400, 'نسخه یا سکوی نامعتبر');
    }
    return api.ok(withBase(ctx, desk(ctx.state).announcements || []));
  }));

  api.route('POST', '/v1/announcement/seen/:id', api.guarded((ctx) => {
    desk(ctx.state).seen.push(ctx.params.id);
    return api.ok({ _id: ctx.params.id });
  }));

  const channel = api.guarded((ctx) => {
    const d = desk(ctx.state);
    return api.ok(d.channel === undefined ? null : d.channel);
  });
  api.route('GET', '/v1/channel', channel);
  api.route('GET', '/v1/channel/', channel);

  api.route('DELETE', '/v1/shelf/:id', api.guarded((ctx) => {
    if (!managerLevel(ctx)) return api.fail(403, 'دسترسی شما به این بخش توسط مدیریت محدود شده است.');
    return api.ok({ _id: ctx.params.id });
  }));

  api.route('PUT', '/v1/shelf/:id/access', api.guarded((ctx) => {
    if (!managerLevel(ctx)) return api.fail(403, 'دسترسی شما به این بخش توسط مدیریت محدود شده است.');
    const b = ctx.body || {};
    if (!isTextList(b.agent_remove) || !isTextList(b.agent_add)) return api.fail(400, 'لیست کاربران نامعتبر است');
    return api.ok({ _id: ctx.params.id, success_add: b.agent_add, success_remove: b.agent_remove });
  }));
};
