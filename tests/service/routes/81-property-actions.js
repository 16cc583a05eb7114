'use strict';
// The property action paths of the file lists and details: seen, send, hashtags, label, pin,
// archive, die and bin. Each checks the bearer token and the body's key types, answers
// {data: …} with what it was asked, or 400 with a Persian message for a malformed body.
// The requests themselves are in the scope's log (/__requests).

module.exports = function (api) {
  const isInt = Number.isInteger;
  const isText = (v) => typeof v === 'string';
  const isBool = (v) => typeof v === 'boolean';
  const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const texts = (v) => Array.isArray(v) && v.every(isText);

  const BAD = 'درخواست نامعتبر است';
  const checks = {
    'POST /v1/property/seen/': (b) => isInt(b.property_code),
    'POST /v1/property/send/': (b) => texts(b.property_ids) && texts(b.receivers),
    'PUT /v1/property/property_hashtag/:id': (b) => texts(b.hashtag_add) && texts(b.hashtag_remove),
    'PUT /v1/property/label': (b) => isText(b.property_id) && isInt(b.type),
    'PUT /v1/property/pin': (b) => texts(b.property_ids) && isBool(b.type),
    'PUT /v1/property/archive': (b) => texts(b.property_ids) && isInt(b.trade_type) && isInt(b.date),
    'PUT /v1/property/die': (b) => texts(b.property_ids) && isBool(b.type),
    'PUT /v1/property/delete': (b) => texts(b.property_ids) && isBool(b.type),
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
};
