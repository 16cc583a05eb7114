'use strict';
// The file list actions: the visit result of a related file (PUT property/tag/<source>), a
// copy of a file (POST property/copy//<id>, which answers the copy with a new "_id" and
// automatic code), emptying the recycle bin (PUT property/clean), assigning files to an agent
// (PUT property/assign/) and a new registration date (PUT property/due_date). Each checks the bearer token and the body's
// key types and answers 400 with a Persian message for a malformed body.
//
// A copy is made of the file stored by the editor (routes/80-property.js) or of the demo's
// initial records; an unknown id answers 404. The copies are kept in state.data.properties.

module.exports = function (api) {
  const isInt = Number.isInteger;
  const isText = (v) => typeof v === 'string';
  const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const texts = (v) => Array.isArray(v) && v.every(isText);
  const BAD = 'درخواست نامعتبر است';

  const checks = {
    'PUT /v1/property/tag/:id': (b) => isText(b.tag_for) && isInt(b.type) && isInt(b.status),
    'PUT /v1/property/clean': (b) => isInt(b.type) && isInt(b.trade_ref) && Array.isArray(b.filter) &&
      b.filter.every((f) => isObject(f) && isText(f.key) && isObject(f.value)),
    'PUT /v1/property/assign/': (b) => texts(b.property_ids) && isText(b.agent_id),
    'PUT /v1/property/due_date': (b) => isText(b.property_id) && isInt(b.date),
  };
  for (const [route, valid] of Object.entries(checks)) {
    const [method, path] = route.split(' ');
    api.route(method, path, api.guarded((ctx) => {
      if (!isObject(ctx.body) || !valid(ctx.body)) return api.fail(400, BAD);
      const data = Object.assign({}, ctx.body);
      if (ctx.params.id !== undefined) data.property_id = ctx.params.id;
      return api.ok(data);
    }));
  }

  function storedFile(state, id) {
    const data = state.data;
    if (data.properties && data.properties[id]) return data.properties[id];
    return api.fixedRecordsOf(state, 'property').find((r) => r && r._id === id);
  }

  api.route('POST', '/v1/property/copy/:id', api.guarded((ctx) => {
    const data = ctx.state.data;
    const source = storedFile(ctx.state, ctx.params.id);
    if (!source) return api.fail(404, 'فایل مورد نظر یافت نشد');
    data.property_serial = (data.property_serial || 0) + 1;
    const n = data.property_serial;
    const copy = JSON.parse(JSON.stringify(source));
    copy._id = `property-copy-${n}`;
    copy.code = Object.assign({}, source.code || {}, { auto: 3000 + n });
    const now = Date.now();
    copy.dates = Object.assign({}, source.dates || {}, { register: now, create: now });
    copy.status = Object.assign({}, source.status || {}, { delete: false, pin: false, ad: 0 });
    if (!data.properties) data.properties = {};
    data.properties[copy._id] = copy;
    return api.ok(copy);
  }));
};
