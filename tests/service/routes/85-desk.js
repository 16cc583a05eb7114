'use strict';
// The home desk's paths: the header counts, the latest announcements with their seen reports,
// the user's channel, and the cabinet delete and access calls (the client joins them with two
// slashes, "shelf//<id>"; the log keeps that in `arrivedPath`).
//
//   /__state {data: {desk: {
//     count:         {task, conversation}     the answer's data.count (absent: {task: 0, conversation: 0})
//     announcements: [record, …]              the answer's data (absent: none)
//     channel:       record | null            GET channel/ for a caller without a bound user (routes/80-channel.js)
//     member:        true                     every token counts as a plain agency member
//   }}}
// A token bound by the sign-in (routes/50-auth.js) to a membership that is not the deputy's is
// a plain member too; members may not delete cabinets or change their access.

const STREETS = ['ولیعصر', 'شریعتی', 'پاسداران', 'میرداماد', 'ستارخان', 'جردن', 'آزادی', 'انقلاب'];
const WORDS = ['نورگیر', 'نوساز', 'بازسازی شده', 'دسترسی عالی', 'سند تک برگ', 'پارکینگ دار', 'ویو ابدی', 'تراس بزرگ'];
const NAMES = ['علی رضایی', 'مریم کریمی', 'حسین موسوی', 'زهرا حسینی', 'محمد جعفری', 'سارا محمدی'];

// The generated demo files: the same records on every start (only the dates follow `now`).
function generatedFiles(records, now) {
  const month = 2629743000;
  const districts = (records.district || []).map((d) => d._id);
  const hashtags = (records.hashtag || []).map((h) => h._id);
  const agents = (records.agent || []).map((a) => a.agent_ref._id);
  const out = [];
  for (let i = 1; i <= 480; i++) {
    const r = (i * 7919) % 100;
    // Sale and rent apartments first: their binders page; every other code appears too.
    let trade; let type;
    if (r < 45) { trade = 1; type = 50; } else if (r < 60) { trade = 2; type = 50; } else {
      trade = 1 + (i % 16); type = 50 + ((i * 5) % 19);
    }
    if (i % 25 === 0) { trade = 10; type = 50; }
    const rent = trade === 2 || trade === 6 || trade === 10 || trade === 14;
    const age = trade === 10 ? 12 * month : (i % 4 === 0 ? 2 * month : (i % 20) * 86400000 + i * 60000);
    const area = 45 + ((i * 37) % 260);
    const price = rent
      ? { price_1: 100000000 * (1 + (i % 30)), price_2: 5000000 * (1 + (i % 24)) }
      : { price_1: 50000000 + ((i * 131) % 200) * 1000000, price_2: 2000000000 + ((i * 977) % 400) * 50000000 };
    if (!rent) price.total_price = price.price_2;
    const file = {
      _id: `demo-g${i}`, type, trade_ref: trade,
      code: { auto: 2000 + i, manual: `G${i}` },
      label: i % 7,
      info: {
        desc: `${WORDS[i % WORDS.length]}، ${WORDS[(i * 3) % WORDS.length]}`,
        address: `خیابان ${STREETS[i % STREETS.length]}، کوچه ${1 + (i % 40)}`,
        room: 1 + (i % 4), build_year: 1380 + (i % 25), floor_one: 1 + (i % 9),
      },
      meter: { area, home: area - 5 }, price,
      dates: { register: now - age, create: now - age },
      status: { delete: i % 53 === 0, is_private: false, ad: 0, pin: i % 17 === 0 },
      wc: [1],
      customer_ref: { _id: `demo-gc${i % NAMES.length}` },
      // Cities of the place list, so the spreadsheet and the cards name one.
      city_ref: i % 6 === 0 ? 'c-shemiran' : 'c-tehran',
    };
    // Spread over about 10 × 6 km of Tehran, from the city's centre up to the demo account's own
    // point (Vanak), so the map finds files around where it opens and around the city's centre.
    file.map = { lat: 35.6892 + ((i * 37) % 91) * 0.001, lng: 51.37 + ((i * 53) % 71) * 0.001 };
    if (districts.length) file.district = [districts[i % districts.length]];
    if (hashtags.length && i % 3 === 0) file.hashtag = [hashtags[(i / 3) % hashtags.length]];
    if (agents.length && i % 5 === 0) file.agent_ref = { _id: agents[i % agents.length] };
    out.push(file);
  }
  return out;
}

function generatedOwners() {
  return NAMES.map((name, k) => ({
    _id: `demo-gc${k}`, name_family: name, mobile_1: `0912${String(3000000 + k * 97).padStart(7, '0')}`, type: [1, 3],
  }));
}

module.exports = function (api) {
  api.seed((state, { demo }) => {
    state.data.desk = { seen: [] };
    if (!demo) return;
    const records = JSON.parse(require('fs').readFileSync(require('path').join(__dirname, '..', 'demo', 'desk.json'), 'utf8'));
    Object.assign(state.data.desk, records.desk || {});
    // A few hundred more files for the binders and lists: offers and requests of every trade
    // code (1–16) and property code (50–68), sale and rent apartments most of all (so the
    // binders of those hold several pages), with colour labels, districts, hashtags, a few
    // pinned or binned, some older than a month, and archived rents coming due.
    const initial = state.data.initial;
    if (initial && initial.records && Array.isArray(initial.records.property)) {
      initial.records.property.push(...generatedFiles(records, Date.now()));
      // Their owners: six contacts with many files each, so cards and the map name an owner.
      if (!Array.isArray(initial.records.contact)) initial.records.contact = [];
      initial.records.contact.push(...generatedOwners());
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

  // The animation over a demo banner: a white ring that breathes.
  api.route('GET', '/lottie/:n', () => {
    const ease = { i: { x: [0.5], y: [0.5] }, o: { x: [0.5], y: [0.5] } };
    const scale = [
      Object.assign({ t: 0, s: [80, 80, 100] }, ease),
      Object.assign({ t: 30, s: [120, 120, 100] }, ease),
      { t: 60, s: [80, 80, 100] },
    ];
    const animation = {
      v: '5.5.2', fr: 30, ip: 0, op: 60, w: 200, h: 200, nm: 'ring', ddd: 0, assets: [],
      layers: [{
        ddd: 0, ind: 1, ty: 4, nm: 'ring', sr: 1, ao: 0, ip: 0, op: 60, st: 0, bm: 0,
        ks: { o: { a: 0, k: 90 }, r: { a: 0, k: 0 }, p: { a: 0, k: [100, 70, 0] }, a: { a: 0, k: [0, 0, 0] },
          s: { a: 1, k: scale } },
        shapes: [
          { ty: 'el', p: { a: 0, k: [0, 0] }, s: { a: 0, k: [70, 70] }, nm: 'e' },
          { ty: 'st', c: { a: 0, k: [1, 1, 1, 1] }, o: { a: 0, k: 100 }, w: { a: 0, k: 8 }, lc: 2, lj: 2, nm: 's' },
        ],
      }],
    };
    return {
      status: 200,
      respond: (res) => {
        res.writeHead(200, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(animation));
      },
    };
  });

  function withBase(ctx, list) {
    // The scope's own base, so a test sees the banner and animation requests in its log.
    const scoped = ctx.state.name && ctx.state.name !== 'default' ? `t/${encodeURIComponent(ctx.state.name)}/` : '';
    const base = `http://${ctx.headers.host}/${scoped}`;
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

module.exports.generatedFiles = generatedFiles;
