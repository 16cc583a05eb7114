'use strict';
// The binder paths of a cabinet's binder screens. The client joins the delete and access paths
// with two slashes before the binder's id ("kelvaro//<id>"); the log keeps that in
// `arrivedPath`, the folded form is what is matched here.
//
// PUT kelvaro/shelf/<cabinet>/kelvaro answers data.kelvaros: a new binder record for each
// {"kelvaro": {trade_ref, property_ref, color}} element of kelvaro_add (known binders, sent as
// {"kelvaro_id"}, are not sent back). The new records are kept in data.createdKelvaros.
//
// POST kelvaro (the create-binder dialog) checks every key of the body and its type and answers
// data.result with the new binder record, kept in data.createdKelvaros as well.

module.exports = function (api) {
  api.seed((state) => {
    state.data.createdKelvaros = [];
    state.data.kelvaroSerial = 0;
  });

  function guarded(handler) {
    return (ctx) => {
      const denied = api.requireAuth(ctx);
      if (denied) return denied;
      return handler(ctx);
    };
  }

  const isText = (v) => typeof v === 'string';
  const isTextList = (v) => Array.isArray(v) && v.every(isText);
  const isInt = (v) => Number.isInteger(v);

  const isValues = (v) => v !== null && typeof v === 'object' && !Array.isArray(v) &&
    Object.keys(v).every((k) => (k === 'value_1' || k === 'value_2') && isText(v[k]));
  const isFilterList = (v) => Array.isArray(v) && v.every((f) => f !== null && typeof f === 'object' &&
    Object.keys(f).length === 2 && isText(f.key) && f.key !== '' && isValues(f.value));
  const CREATE_KEYS = ['shelf_id', 'name', 'trade_id', 'property_id', 'access', 'color', 'filter'];

  api.route('POST', '/v1/kelvaro', guarded((ctx) => {
    const b = ctx.body || {};
    const keys = Object.keys(b);
    if (keys.length !== CREATE_KEYS.length || !CREATE_KEYS.every((k) => keys.includes(k))) {
      return api.fail(400, 'کلید های درخواست نامعتبر است');
    }
    if (!isText(b.shelf_id) || !isText(b.name) || !isInt(b.trade_id) || !isInt(b.property_id) ||
        !isTextList(b.access) || !isInt(b.color) || b.color < 1 || b.color > 48 || !isFilterList(b.filter)) {
      return api.fail(400, 'کلوارو نامعتبر است');
    }
    ctx.state.data.kelvaroSerial += 1;
    const record = {
      _id: `k-${ctx.state.name}-${ctx.state.data.kelvaroSerial}`,
      name: b.name === '' ? null : b.name,
      trade_ref: b.trade_id,
      property_ref: b.property_id,
      color: b.color,
      filter: b.filter,
      access: b.access,
    };
    ctx.state.data.createdKelvaros.push(record);
    return api.ok({ result: record });
  }));

  api.route('DELETE', '/v1/kelvaro/shelf/:shelvesId/:kelvaroId', guarded((ctx) =>
    api.ok({ shelf_id: ctx.params.shelvesId, kelvaro_id: ctx.params.kelvaroId })));

  api.route('DELETE', '/v1/kelvaro/:kelvaroId', guarded((ctx) => api.ok({ _id: ctx.params.kelvaroId })));

  api.route('PUT', '/v1/kelvaro/:kelvaroId', guarded((ctx) => {
    const b = ctx.body || {};
    if (!isInt(b.color) || !isText(b.name)) return api.fail(400, 'رنگ یا نام کلوارو نامعتبر است');
    return api.ok({ _id: ctx.params.kelvaroId, color: b.color, name: b.name });
  }));

  api.route('PUT', '/v1/kelvaro/:kelvaroId/access', guarded((ctx) => {
    const b = ctx.body || {};
    if (!isTextList(b.agent_remove) || !isTextList(b.agent_add)) return api.fail(400, 'لیست کاربران نامعتبر است');
    return api.ok({ _id: ctx.params.kelvaroId, success_add: b.agent_add, success_remove: b.agent_remove });
  }));

  api.route('PUT', '/v1/kelvaro/shelf/:shelvesId/kelvaro', guarded((ctx) => {
    const b = ctx.body || {};
    if (!isTextList(b.kelvaro_remove) || !Array.isArray(b.kelvaro_add)) return api.fail(400, 'درخواست نامعتبر است');
    const kelvaros = [];
    for (const element of b.kelvaro_add) {
      if (element && isText(element.kelvaro_id)) continue;
      const k = element && element.kelvaro;
      if (!k || !isInt(k.trade_ref) || !isInt(k.property_ref) || !isInt(k.color)) {
        return api.fail(400, 'کلوارو نامعتبر است');
      }
      ctx.state.data.kelvaroSerial += 1;
      const record = {
        _id: `k-${ctx.state.name}-${ctx.state.data.kelvaroSerial}`,
        name: null,
        trade_ref: k.trade_ref,
        property_ref: k.property_ref,
        color: k.color,
        filter: [],
        access: [],
      };
      ctx.state.data.createdKelvaros.push(record);
      kelvaros.push(record);
    }
    return api.ok({ shelf_id: ctx.params.shelvesId, kelvaros });
  }));
};
