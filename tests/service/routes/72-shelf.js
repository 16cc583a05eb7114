'use strict';
// Cabinet create and change. POST shelf {type, color, name, access} answers the new cabinet's
// record; PUT shelf/<id> {type, color, name} (no access: who may use a cabinet is changed
// elsewhere) answers the whole record, its binders included. Both are refused for a member
// of an agency who is not its vice manager.
//
// State: data.shelves, cabinet id → record; at first use it holds the cabinets of the initial
// synchronisation's fixed records (the demo's desk), and a test may post its own.

module.exports = function (api) {
  const isText = (v) => typeof v === 'string';
  const isInt = (v) => Number.isInteger(v);

  function shelvesOf(state) {
    if (!state.data.shelves) {
      state.data.shelves = {};
      const fixed = api.fixedRecordsOf ? api.fixedRecordsOf(state, 'shelf') : [];
      for (const r of fixed) state.data.shelves[r._id] = JSON.parse(JSON.stringify(r));
    }
    return state.data.shelves;
  }

  // An independent account or an agency's own account, or a vice manager; tokens not bound to
  // a sign-in are the tests' own account, which is independent.
  function managerLevel(ctx) {
    const a = ctx.state.data.auth || {};
    const bound = (a.bound || {})[api.bearer(ctx)];
    if (!bound || bound.agent_id === null || bound.agent_id === undefined) return true;
    const membership = (a.agents || []).find((m) => m.user_ref && m.user_ref._id === bound.user_id &&
      m.agent_ref && m.agent_ref._id === bound.agent_id);
    return Boolean(membership) && membership.type === 2;
  }

  function guarded(handler) {
    return (ctx) => {
      const denied = api.requireAuth(ctx);
      if (denied) return denied;
      if (!managerLevel(ctx)) return api.fail(403, 'شما اجازه ساخت یا ویرایش کمد را ندارید');
      return handler(ctx);
    };
  }

  api.route('POST', '/v1/shelf', guarded((ctx) => {
    const b = ctx.body || {};
    if (!isInt(b.type) || !isInt(b.color) || !isText(b.name) || !Array.isArray(b.access) ||
        !b.access.every(isText)) {
      return api.fail(400, 'اطلاعات کمد نامعتبر است');
    }
    const shelves = shelvesOf(ctx.state);
    ctx.state.data.shelfSerial = (ctx.state.data.shelfSerial || 0) + 1;
    const record = {
      _id: `s-${ctx.state.name}-${ctx.state.data.shelfSerial}`,
      type: b.type, color: b.color, name: b.name, access: b.access, kelvaro: [],
    };
    shelves[record._id] = record;
    return api.ok(record);
  }));

  api.route('PUT', '/v1/shelf/:shelvesId', guarded((ctx) => {
    const b = ctx.body || {};
    if (!isInt(b.type) || !isInt(b.color) || !isText(b.name) || 'access' in b) {
      return api.fail(400, 'اطلاعات کمد نامعتبر است');
    }
    const record = shelvesOf(ctx.state)[ctx.params.shelvesId];
    if (!record) return api.fail(404, 'کمد یافت نشد');
    record.type = b.type;
    record.color = b.color;
    record.name = b.name;
    return api.ok(record);
  }));
};
