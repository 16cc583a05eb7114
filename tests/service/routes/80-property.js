'use strict';
// The property file paths of the editor's save: POST property stores a new file, PUT
// property/edit/<id> replaces a stored one. The body is checked against the record's shape;
// the answer's data is the record as the service keeps it: the body with its "_id", the
// automatic code inside "code", "user_ref", the dates it keeps, and the customer, guard,
// districts and hashtags as objects with ids.
//
// A new file's "user_ref" is the account the signed-in token works for (the agency's for a
// member); its automatic code follows the highest code the scope's files carry, so it is
// never one a demo file already has.
//
// State a test may seed through /__state data:
//   property_owner: the "user_ref" of the records stored with a token no sign-in issued
//                   (default "me")

module.exports = function (api) {
  api.seed((state) => {
    state.data.properties = {};
    state.data.property_serial = 0;
    state.data.property_owner = 'me';
  });

  const isInt = Number.isInteger;
  const isText = (v) => typeof v === 'string';
  const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const SECTIONS = ['info', 'meter', 'tenant', 'price', 'code'];
  const TOGGLE_GROUPS = ['condition', 'coverage', 'direction', 'facilities', 'frontage', 'heat_cool', 'joints',
    'kitchen', 'location', 'parking', 'points', 'progress', 'roof', 'skeleton', 'terrain', 'trait', 'wall', 'wc'];

  function problem(b) {
    if (!isObject(b)) return 'درخواست نامعتبر است';
    if (!isInt(b.trade_ref) || b.trade_ref < 1 || b.trade_ref > 16) return 'نوع معامله نامعتبر است';
    if (!isInt(b.type)) return 'نوع ملک نامعتبر است';
    if (!isObject(b.dates) || !isInt(b.dates.register)) return 'تاریخ نامعتبر است';
    if (!isObject(b.status) || typeof b.status.is_private !== 'boolean') return 'وضعیت نامعتبر است';
    if (!isInt(b.label)) return 'برچسب نامعتبر است';
    for (const group of TOGGLE_GROUPS) {
      if (group in b && !(Array.isArray(b[group]) && b[group].every(isInt))) return `گزینه های ${group} نامعتبر است`;
    }
    for (const section of SECTIONS) {
      if (section in b && !isObject(b[section])) return `بخش ${section} نامعتبر است`;
    }
    if (b.code && 'auto' in b.code) return 'کد خودکار را سرور می سازد';
    for (const key of ['customer_ref', 'guard']) {
      const c = b[key];
      if (c === undefined) continue;
      if (!isObject(c) || ('id' in c && (!isText(c.id) || c.id === ''))) return 'مشتری نامعتبر است';
    }
    for (const key of ['district', 'hashtag']) {
      const list = b[key];
      if (list !== undefined && !(Array.isArray(list) && list.every((d) => isObject(d) && isText(d.title)))) {
        return 'محله یا برچسب نامعتبر است';
      }
    }
    return null;
  }

  // The highest automatic code of the scope's fixed and stored files; 1000 at least.
  function highestCode(state) {
    let top = 1000;
    const files = (api.fixedRecordsOf ? api.fixedRecordsOf(state, 'property') : [])
      .concat(Object.values(state.data.properties || {}));
    for (const f of files) {
      const auto = f && f.code && Number(f.code.auto);
      if (Number.isFinite(auto) && auto > top) top = auto;
    }
    return top;
  }
  // The next free automatic code (copies take theirs here too).
  api.nextPropertyCode = (state) => highestCode(state) + 1;

  function keep(ctx, body, id, auto, owner) {
    const data = ctx.state.data;
    const serial = () => (data.property_serial += 1);
    const record = { _id: id, user_ref: owner };
    for (const [key, value] of Object.entries(body)) {
      if (key === 'send_sms') continue;
      record[key] = value;
    }
    record.code = Object.assign({}, body.code || {}, { auto });
    record.dates = { register: body.dates.register, create: Date.now() };
    for (const key of ['customer_ref', 'guard']) {
      if (!body[key]) continue;
      // A stored contact lists the trade types it stands for.
      const { id: contactId, type, ...fields } = body[key];
      record[key] = Object.assign({ _id: contactId || `contact-${serial()}` }, fields, { type: [type] });
    }
    for (const key of ['district', 'hashtag']) {
      if (!body[key]) continue;
      record[key] = body[key].map((d) => ({ _id: d.id || `${key}-${serial()}`, title: d.title }));
    }
    data.properties[id] = record;
    return record;
  }

  api.route('POST', '/v1/property', api.guarded((ctx) => {
    const why = problem(ctx.body);
    if (why) return api.fail(400, why);
    const auto = api.nextPropertyCode(ctx.state);
    const n = (ctx.state.data.property_serial += 1);
    const bound = api.boundOf ? api.boundOf(ctx) : null;
    const owner = bound ? bound.user_id : ctx.state.data.property_owner;
    return api.ok(keep(ctx, ctx.body, `property-new-${n}`, auto, owner));
  }));

  api.route('PUT', '/v1/property/edit/:id', api.guarded((ctx) => {
    const stored = ctx.state.data.properties[ctx.params.id];
    if (!stored) return api.fail(404, 'فایل مورد نظر یافت نشد');
    const why = problem(ctx.body);
    if (why) return api.fail(400, why);
    return api.ok(keep(ctx, ctx.body, stored._id, stored.code.auto, stored.user_ref));
  }));
};
