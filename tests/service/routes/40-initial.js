'use strict';
// The initial synchronisation: record counts, the eleven paged kinds generated from a data set
// of any size, and the sync check with its change payloads.
//
//   /__state {data: {initial: {
//     owner:   'owner-1',                  server id of the owner account (user_ref of records)
//     counts:  {agent, note, task, contact, district, hashtag, kelvaro, shelf, property,
//               property_seen, property_activity},   records per kind (absent: 0)
//     total:   N,                          the count answer (absent: the sum of counts)
//     auth:    false,                      skip the token check (default: checked)
//     fail:    {kind: 'contact', page: 2, error: 'text'}   that page answers {ok: false, error}
//     expire:  {kind: 'contact', page: 2}  that request finds its access token expired (once)
//     sync:    {timestamp, data: {...}}    the next answers of initial/sync, in order (a list),
//              or one answer for every request (an object); absent: empty lists
//     records: {kind: [record, …]}          fixed records of a kind in place of generated ones
//   }}}
// The demo scope of local runs holds the fixed records of demo/desk.json: two cabinets with
// their binders and property files for them to count.
//     byMobile: {mobile: {kind: [record, …]}}  the fixed records of one signed-in number in
//              place of `records` (the demo's fresh agency: two members and no cabinet)
//     byAccount: {accountId: {kind: [record, …]}}  the fixed records of the account a sign-in
//              works for (its own, or the agency's for a membership), before `byMobile`
//     ownOnly: true   a signed-in account named in neither list gets no fixed records (the
//              demo: no account sees another's)
//
// Pages hold 500 records; page n of a kind of c records holds records (n-1)*500+1 …
// min(n*500, c). Record i of a kind has the server id `<kind>-<i>`.

const PAGE = 500;
const KINDS = ['agent', 'note', 'task', 'contact', 'district', 'hashtag', 'kelvaro', 'shelf', 'property',
  'property_seen', 'property_activity'];

function cfg(state) {
  return state.data.initial || {};
}

function fixed(c, kind) {
  const r = (c.records || {})[kind];
  return Array.isArray(r) ? r : null;
}

function count(c, kind) {
  const r = fixed(c, kind);
  if (r) return r.length;
  return Math.max(0, Number((c.counts || {})[kind] || 0));
}

function pick(c, kind, i) {
  const n = count(c, kind);
  return n > 0 ? `${kind}-${((i - 1) % n) + 1}` : null;
}

function record(c, kind, i) {
  const r = fixed(c, kind);
  if (r) return r[i - 1];
  const owner = c.owner || 'owner-1';
  const t = 1700000000000 + i;
  switch (kind) {
    case 'agent':
      return {
        agent_ref: { _id: `agent-${i}`, mobile: `0912${String(i).padStart(7, '0')}`, name_family: `مشاور ${i}` },
        access: 7, type: i % 3, status: { type: 1 },
      };
    case 'note':
      return { _id: `note-${i}`, user_ref: owner, title: `یادداشت ${i}`, body: 'متن', color: '#ffffff',
        updated_at: t };
    case 'task':
      return { _id: `task-${i}`, title: `کار ${i}`, body: 'متن', create: t, assignedTo: [] };
    case 'contact':
      return { _id: `contact-${i}`, name_family: `مشتری ${i}`, mobile_1: `0935${String(i).padStart(7, '0')}`,
        type: [1] };
    case 'district':
      return { _id: `district-${i}`, title: `محله ${i}` };
    case 'hashtag':
      return { _id: `hashtag-${i}`, title: `برچسب ${i}` };
    case 'kelvaro':
      return { _id: `kelvaro-${i}`, name: `زونکن ${i}`, trade_ref: 1, property_ref: 1, color: i % 10, filter: [] };
    case 'shelf': {
      const binder = pick(c, 'kelvaro', i);
      return { _id: `shelf-${i}`, name: `قفسه ${i}`, type: 1, color: 1, kelvaro: binder ? [binder] : [] };
    }
    case 'property': {
      const r = {
        _id: `property-${i}`, type: 1 + (i % 4), trade_ref: 1 + (i % 16), user_ref: owner,
        code: { auto: i, manual: `M${i}` },
        info: { desc: `توضیح فایل ${i}`, address: `خیابان ${i}`, room: i % 5, build_year: 1390 + (i % 14) },
        meter: { area: 50 + (i % 300) },
        price: { price_1: 1000000 * (i % 97 + 1), price_2: 0 },
        dates: { register: t, create: t },
        status: { delete: false, is_private: false, ad: 0 },
        wc: [1 + (i % 3)],
      };
      const d = pick(c, 'district', i);
      const h = pick(c, 'hashtag', i);
      const k = pick(c, 'contact', i);
      const a = pick(c, 'agent', i);
      if (d) r.district = [d];
      if (h) r.hashtag = [h];
      if (k) r.customer_ref = k;
      if (a) r.agent_ref = a;
      return r;
    }
    case 'property_seen':
      return { code: i, user_ref: pick(c, 'agent', i) || owner, die: false };
    case 'property_activity':
      return { _id: `property_activity-${i}`, file_ref: pick(c, 'property', i) || `property-${i}`,
        owner_ref: owner, user_ref: owner, message: `فعالیت ${i}`, type: 1, create: t };
    default:
      return null;
  }
}

// A property's (or a file note's) photo addresses and cover may start with "{base}": the scope's own base address,
// so the demo photos come from this service (routes/83-demo-photos.js).
function withMediaBase(ctx, r) {
  if (!r || (!Array.isArray(r.media_links) && typeof r.cover !== 'string')) return r;
  const scoped = ctx.state.name && ctx.state.name !== 'default' ? `t/${encodeURIComponent(ctx.state.name)}/` : '';
  const base = `http://${ctx.headers.host}/${scoped}`;
  const fill = (v) => (typeof v === 'string' ? v.replace('{base}', base) : v);
  const out = Object.assign({}, r);
  if (Array.isArray(r.media_links)) out.media_links = r.media_links.map(fill);
  if (typeof r.cover === 'string') out.cover = fill(r.cover);
  return out;
}

function matches(rule, kind, page) {
  return rule && rule.kind === kind && Number(rule.page || 1) === page;
}

module.exports = function (api) {
  api.seed((state, { demo }) => {
    if (!demo) return;
    const records = JSON.parse(require('fs').readFileSync(require('path').join(__dirname, '..', 'demo', 'desk.json'), 'utf8'));
    const fresh = JSON.parse(require('fs').readFileSync(require('path').join(__dirname, '..', 'demo', 'fresh-agency.json'), 'utf8'));
    records.note = require('./87-notes').withTodaysAlarms(records.note || []);
    state.data.initial = { records, byMobile: { [fresh.mobile]: fresh.records } };
  });

  function guard(ctx) {
    return cfg(ctx.state).auth === false ? null : api.requireAuth(ctx);
  }

  // The configuration as the signed-in account sees it.
  function cfgOf(ctx) {
    const c = cfg(ctx.state);
    const bound = ((ctx.state.data.auth || {}).bound || {})[api.bearer(ctx)];
    if (!bound) return c;
    let own = c.byAccount && c.byAccount[bound.user_id];
    if (!own) own = c.byMobile && c.byMobile[bound.mobile];
    if (!own && c.ownOnly) {
      if (!c.byAccount) c.byAccount = {};
      own = c.byAccount[bound.user_id] = {};
    }
    return own ? Object.assign({}, c, { records: own }) : c;
  }

  // The fixed records the request's caller synchronises (null when the scope has none).
  api.fixedRecordsFor = (ctx) => cfgOf(ctx).records || null;

  // Every set of fixed records of the scope: the paths that find a record by its id look in all.
  api.fixedRecordSets = (state) => {
    const c = cfg(state);
    const sets = [];
    for (const r of [c.records, ...Object.values(c.byAccount || {}), ...Object.values(c.byMobile || {})]) {
      if (r && typeof r === 'object' && !sets.includes(r)) sets.push(r);
    }
    return sets;
  };
  api.fixedRecordsOf = (state, kind) => api.fixedRecordSets(state).flatMap((r) => (Array.isArray(r[kind]) ? r[kind] : []));

  api.route('GET', '/v1/initial/count', (ctx) => {
    const denied = guard(ctx);
    if (denied) return denied;
    const c = cfgOf(ctx);
    const total = c.total !== undefined ? Number(c.total) : KINDS.reduce((s, k) => s + count(c, k), 0);
    return api.ok({ count: total });
  });

  for (const kind of KINDS) {
    api.route('GET', `/v1/initial/${kind}`, (ctx) => {
      const c = cfg(ctx.state);
      const page = Math.max(1, Number(ctx.query.page || 1));
      if (matches(c.expire, kind, page) && !c.expire.done) {
        c.expire.done = true;
        const token = api.bearer(ctx);
        if (token) ctx.state.tokens.access.delete(token);
      }
      const denied = guard(ctx);
      if (denied) return denied;
      const own = cfgOf(ctx);
      if (matches(c.fail, kind, page)) {
        const error = 'error' in c.fail ? c.fail.error : 'خطا در دریافت اطلاعات';
        return { status: 200, body: { ok: false, error } };
      }
      const n = count(own, kind);
      const data = [];
      for (let i = (page - 1) * PAGE + 1; i <= Math.min(page * PAGE, n); i++) data.push(record(own, kind, i));
      return api.ok(kind === 'property' || kind === 'property_activity' ? data.map((r) => withMediaBase(ctx, r)) : data);
    });
  }

  api.route('GET', '/v1/initial/sync', (ctx) => {
    const denied = guard(ctx);
    if (denied) return denied;
    const c = cfg(ctx.state);
    let reply = c.sync;
    if (Array.isArray(reply)) reply = reply.length ? reply.shift() : undefined;
    if (reply === undefined) {
      const data = {};
      for (const k of ['agent', 'contact', 'district', 'hashtag', 'kelvaro', 'unseen', 'shelf', 'note', 'task',
        'properties', 'activity']) data[k] = [];
      reply = { data, timestamp: Date.now() };
    }
    return { status: 200, body: reply };
  });
};
