'use strict';
// The property file paths of the editor's save: POST property stores a new file, PUT
// property/edit/<id> replaces a stored one. The body is checked against the record's shape;
// the answer's data is the record as the service keeps it: the body with its "_id", the
// automatic code inside "code", "user_ref", the dates it keeps, and the customer, guard,
// districts and hashtags as objects with ids.
//
// State a test may seed through /__state data:
//   property_owner: the "user_ref" of the stored records (default "me")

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

  function keep(ctx, body, id, auto) {
    const data = ctx.state.data;
    const serial = () => (data.property_serial += 1);
    const record = { _id: id, user_ref: data.property_owner };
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
    const n = (ctx.state.data.property_serial += 1);
    return api.ok(keep(ctx, ctx.body, `property-new-${n}`, 1000 + n));
  }));

  api.route('PUT', '/v1/property/edit/:id', api.guarded((ctx) => {
    const stored = ctx.state.data.properties[ctx.params.id];
    if (!stored) return api.fail(404, 'فایل مورد نظر یافت نشد');
    const why = problem(ctx.body);
    if (why) return api.fail(400, why);
    return api.ok(keep(ctx, ctx.body, stored._id, stored.code.auto));
  }));
};
