'use strict';
// The agency's members: POST agency {access, type, agent_id, kelvaro, shelf} adds a user that
// the look-ups know (routes/89-friend.js's directory, or a sign-in account) and gives it the
// named binders and cabinets; PUT agency/edit/<id> {access, type} changes a member;
// PUT agency//change_status/<id> {type, text} (the client's two slashes stay in `arrivedPath`)
// sets its status; DELETE agency {agent_id} removes it; PUT agency/shelf_access and
// agency/kelvaro_access {agent_id, add, remove} change the cabinets and binders it may see.
// The add and edit answers are the member: {agent_ref, access, type, status, device, date, reset}.
//
// State: data.agency.members, member id → that answer; at first use it holds the members of the
// initial synchronisation's fixed records (the demo's desk). Access lists live on the fixed
// binder and cabinet records (data.initial.records.kelvaro / .shelf), each id at most once.
// Bodies must hold exactly their keys; a member of an agency who is not its vice manager is
// refused with 403.
//
// Every member change (add, edit, status, removal) also goes out as the live "account" event
// (agent_create, agent_edit, agent_status, agent_remove) to the scope's other joined sockets,
// so a second client of the agency brings its table up to date.

module.exports = function (api) {
  const isText = (v) => typeof v === 'string';
  const isTextList = (v) => Array.isArray(v) && v.every(isText);
  const isInt = (v) => Number.isInteger(v);
  const exactly = (b, keys) => b !== null && typeof b === 'object' && !Array.isArray(b) &&
    Object.keys(b).length === keys.length && keys.every((k) => k in b);

  // The directory keeps pictures as "{base}…": the member carries the address the look-up gave.
  function baseOf(ctx) {
    const scoped = ctx.state.name && ctx.state.name !== 'default' ? `t/${encodeURIComponent(ctx.state.name)}/` : '';
    return `http://${ctx.headers.host}/${scoped}`;
  }

  function records(state) {
    return ((state.data.initial || {}).records) || {};
  }

  function members(state) {
    const a = state.data.agency || (state.data.agency = {});
    if (!a.members) {
      a.members = {};
      for (const r of records(state).agent || []) {
        if (r && r.agent_ref && isText(r.agent_ref._id)) a.members[r.agent_ref._id] = JSON.parse(JSON.stringify(r));
      }
    }
    return a.members;
  }

  function knownUser(state, id) {
    const dir = ((state.data.friend || {}).directory) || [];
    const accounts = ((state.data.auth || {}).accounts) || [];
    return dir.find((u) => u._id === id) || accounts.find((u) => u._id === id) || null;
  }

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
      if (!managerLevel(ctx)) return api.fail(403, 'شما اجازه مدیریت کاربران بنگاه را ندارید');
      return handler(ctx);
    };
  }

  // Adds the member to (once) and takes it from (every occurrence) the records' access lists.
  function changeAccess(list, add, memberId, remove) {
    for (const r of list || []) {
      if (!r || !isText(r._id)) continue;
      if (!Array.isArray(r.access)) r.access = [];
      if (add.includes(r._id) && !r.access.includes(memberId)) r.access.push(memberId);
      if (remove.includes(r._id)) r.access = r.access.filter((x) => x !== memberId);
    }
  }

  // To every joined socket of the scope but the ones signed in with the request's own token.
  function tellOthers(ctx, type, data) {
    if (!api.io || !api.packMessage) return;
    const token = api.bearer(ctx);
    const message = { content: { type, data }, timestamp: Date.now() };
    for (const id of api.io.sockets.adapter.rooms.get(`joined:${ctx.state.name}`) || []) {
      const socket = api.io.sockets.sockets.get(id);
      if (!socket || socket.data.joinToken === token) continue;
      socket.emit('account', api.packMessage(message));
    }
  }

  api.route('POST', '/v1/agency', guarded((ctx) => {
    const b = ctx.body;
    if (!exactly(b, ['access', 'type', 'agent_id', 'kelvaro', 'shelf']) || !isInt(b.access) || !isInt(b.type) ||
        !isText(b.agent_id) || !isTextList(b.kelvaro) || !isTextList(b.shelf)) {
      return api.fail(400, 'اطلاعات کاربر نامعتبر است');
    }
    const user = knownUser(ctx.state, b.agent_id);
    if (!user) return api.fail(404, 'کاربر مورد نظر یافت نشد');
    const list = members(ctx.state);
    if (list[b.agent_id]) return api.fail(409, 'این کاربر در حال حاضر عضو بنگاه است');
    const ref = { _id: user._id, mobile: user.mobile, name_family: user.name_family };
    if (isText(user.profile_image)) ref.profile_image = user.profile_image.replace('{base}', baseOf(ctx));
    const member = {
      agent_ref: ref, access: b.access, type: b.type, status: { type: 1, text: 'فعال' },
      device: [], date: { create: Date.now() }, reset: [],
    };
    list[b.agent_id] = member;
    changeAccess(records(ctx.state).kelvaro, b.kelvaro, b.agent_id, []);
    changeAccess(records(ctx.state).shelf, b.shelf, b.agent_id, []);
    tellOthers(ctx, 'agent_create', Object.assign({ reset: [] }, member));
    return api.ok(member);
  }));

  api.route('PUT', '/v1/agency/edit/:agentId', guarded((ctx) => {
    const b = ctx.body;
    if (!exactly(b, ['access', 'type']) || !isInt(b.access) || !isInt(b.type)) {
      return api.fail(400, 'اطلاعات کاربر نامعتبر است');
    }
    const member = members(ctx.state)[ctx.params.agentId];
    if (!member) return api.fail(404, 'کاربر مورد نظر عضو بنگاه نیست');
    member.access = b.access;
    member.type = b.type;
    tellOthers(ctx, 'agent_edit', Object.assign({ reset: [] }, member));
    return api.ok(member);
  }));

  api.route('PUT', '/v1/agency/change_status/:agentId', guarded((ctx) => {
    const b = ctx.body;
    if (!exactly(b, ['type', 'text']) || !isInt(b.type) || !isText(b.text)) {
      return api.fail(400, 'وضعیت نامعتبر است');
    }
    const member = members(ctx.state)[ctx.params.agentId];
    if (!member) return api.fail(404, 'کاربر مورد نظر عضو بنگاه نیست');
    member.status = { type: b.type, text: b.text };
    tellOthers(ctx, 'agent_status', { agent_ref: { agent_ref: ctx.params.agentId, status: member.status } });
    return api.ok({ _id: ctx.params.agentId, status: member.status });
  }));

  api.route('DELETE', '/v1/agency', guarded((ctx) => {
    const b = ctx.body;
    if (!exactly(b, ['agent_id']) || !isText(b.agent_id)) return api.fail(400, 'اطلاعات کاربر نامعتبر است');
    const list = members(ctx.state);
    if (!list[b.agent_id]) return api.fail(404, 'کاربر مورد نظر عضو بنگاه نیست');
    delete list[b.agent_id];
    tellOthers(ctx, 'agent_remove', { remove: { _id: b.agent_id, agent_ref: b.agent_id } });
    changeAccess(records(ctx.state).kelvaro, [], b.agent_id, (records(ctx.state).kelvaro || []).map((r) => r._id));
    changeAccess(records(ctx.state).shelf, [], b.agent_id, (records(ctx.state).shelf || []).map((r) => r._id));
    return api.ok({ _id: b.agent_id });
  }));

  for (const [path, kind] of [['/v1/agency/shelf_access', 'shelf'], ['/v1/agency/kelvaro_access', 'kelvaro']]) {
    api.route('PUT', path, guarded((ctx) => {
      const b = ctx.body;
      if (!exactly(b, ['agent_id', 'add', 'remove']) || !isText(b.agent_id) || !isTextList(b.add) ||
          !isTextList(b.remove)) {
        return api.fail(400, 'اطلاعات دسترسی نامعتبر است');
      }
      changeAccess(records(ctx.state)[kind], b.add, b.agent_id, b.remove);
      return api.ok({ agent_id: b.agent_id, add: b.add, remove: b.remove });
    }));
  }
};
