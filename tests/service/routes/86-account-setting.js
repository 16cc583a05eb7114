'use strict';
// The account's own settings: PUT /v1/account/setting {setting: {key: "form", value}} keeps the
// hidden form options (a JSON text of [{key, parent_key}]) on the account and sends them to the
// account's other joined sockets as the live "account" event of type "setting".
//
// State a test may read or seed through /__state data:
//   account_settings: { "<user_id>|<agent_id>": { form } }   what was stored, per account
//   setting_owner:    { user_id, agent_id? }  the account of tokens no sign-in issued (tests)

const BAD = 'درخواست نامعتبر است';

function isFormList(text) {
  let list;
  try { list = JSON.parse(text); } catch (e) { return false; }
  return Array.isArray(list) && list.every((e) => e && typeof e === 'object' && !Array.isArray(e) &&
    Number.isInteger(e.key) && typeof e.parent_key === 'string');
}

module.exports = function (api) {
  api.seed((state) => { state.data.account_settings = {}; });

  // The account a token stands for: the sign-in's binding, else the scope's test owner.
  api.settingOwnerOf = (state, token) => {
    const bound = state.data.auth && state.data.auth.bound && state.data.auth.bound[token];
    if (bound) return { user_id: bound.user_id, agent_id: bound.agent_id || null };
    const o = state.data.setting_owner || { user_id: 'me' };
    return { user_id: o.user_id, agent_id: o.agent_id || null };
  };
  const keyOf = (owner) => `${owner.user_id}|${owner.agent_id || ''}`;

  api.route('PUT', '/v1/account/setting', api.guarded((ctx) => {
    const b = ctx.body;
    const s = b && b.setting;
    if (!s || typeof s !== 'object' || Array.isArray(s) || Object.keys(s).length !== 2 || s.key !== 'form' ||
        typeof s.value !== 'string' || !isFormList(s.value)) {
      return api.fail(400, BAD);
    }
    const token = api.bearer(ctx);
    const owner = api.settingOwnerOf(ctx.state, token);
    const data = ctx.state.data;
    data.account_settings[keyOf(owner)] = { form: s.value };
    // A later sign-in of the account brings the choice with it.
    const auth = data.auth;
    if (auth && auth.accounts) {
      const record = owner.agent_id
        ? (auth.agents || []).map((m) => m.agent_ref).find((r) => r && r._id === owner.agent_id)
        : auth.accounts.find((x) => x._id === owner.user_id);
      if (record) record.setting = Object.assign({}, record.setting, { form: s.value });
    }
    if (api.io && api.packMessage) {
      const live = { user_id: owner.user_id, setting: { form: s.value } };
      if (owner.agent_id) live.agent_id = owner.agent_id;
      const message = { content: { type: 'setting', data: live }, timestamp: Date.now() };
      for (const id of api.io.sockets.adapter.rooms.get(`joined:${ctx.state.name}`) || []) {
        const socket = api.io.sockets.sockets.get(id);
        const other = socket && socket.data.joinToken;
        if (!other || other === token) continue;
        if (keyOf(api.settingOwnerOf(ctx.state, other)) !== keyOf(owner)) continue;
        socket.emit('account', api.packMessage(message));
      }
    }
    return api.ok({ key: 'form', value: s.value });
  }));
};

module.exports.socket = function (api) {
  api.onSocket((socket) => {
    socket.on('join', (payload) => {
      if (payload && typeof payload.token === 'string') socket.data.joinToken = payload.token;
    });
  });
};
