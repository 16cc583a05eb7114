'use strict';
// The agent's SMS panel: GET sms-provider/config gives the panel {_id, user_ref, config, template};
// GET sms-provider the supported providers; POST sms-provider/config {provider, token, sender} or
// {provider, username, password, sender} saves one provider's settings and stamps updatedAt;
// POST sms-provider/config/template {subject, content, type} adds a template; PUT and DELETE
// sms-provider/config/template/<id> edit and remove one; POST sms-provider/send {provider, to,
// message} is logged (the provider must have saved settings). Every change answers the whole panel.
//
// State a test may read or seed through /__state data:
//   sms_providers: [{id, type, name}]            the supported providers (two, one "tokenBased")
//   sms_panels:    { "<user_id>|<agent_id>": panel }  each account's panel, made at first use
//   sms_sent:      [{provider, to, message}]    the sends, oldest first
// Local demo runs give a new panel the templates of demo/sms.json.

const BAD = 'درخواست نامعتبر است';

function demoSms() {
  return JSON.parse(require('fs').readFileSync(require('path').join(__dirname, '..', 'demo', 'sms.json'), 'utf8'));
}

module.exports = function (api) {
  const isText = (v) => typeof v === 'string';
  const exactly = (b, keys) => b !== null && typeof b === 'object' && !Array.isArray(b) &&
    Object.keys(b).length === keys.length && keys.every((k) => k in b);

  api.seed((state, { demo }) => {
    const sms = demoSms();
    state.data.sms_providers = sms.providers;
    state.data.sms_panels = {};
    state.data.sms_sent = [];
    state.data.sms_demo = Boolean(demo);
  });

  function panelOf(ctx) {
    const owner = api.settingOwnerOf ? api.settingOwnerOf(ctx.state, api.bearer(ctx)) : { user_id: 'me' };
    const key = `${owner.user_id}|${owner.agent_id || ''}`;
    const data = ctx.state.data;
    const panels = data.sms_panels || (data.sms_panels = {});
    if (!panels[key]) {
      panels[key] = {
        _id: `sms-panel-${ctx.state.name}-${Object.keys(panels).length + 1}`,
        user_ref: owner.user_id,
        config: [],
        template: data.sms_demo ? JSON.parse(JSON.stringify(demoSms().templates)) : [],
      };
    }
    return panels[key];
  }

  function stamp(state) {
    const now = Math.max(Date.now(), (state.data.sms_last_stamp || 0) + 1);
    state.data.sms_last_stamp = now;
    return now;
  }

  api.route('GET', '/v1/sms-provider/config', api.guarded((ctx) => api.ok(panelOf(ctx))));
  api.route('GET', '/v1/sms-provider', api.guarded((ctx) => api.ok(ctx.state.data.sms_providers || [])));

  api.route('POST', '/v1/sms-provider/config', api.guarded((ctx) => {
    const b = ctx.body;
    const token = exactly(b, ['provider', 'token', 'sender']) && isText(b.token);
    const account = exactly(b, ['provider', 'username', 'password', 'sender']) && isText(b.username) &&
      isText(b.password);
    if ((!token && !account) || !Number.isInteger(b.provider) || !isText(b.sender)) return api.fail(400, BAD);
    const provider = (ctx.state.data.sms_providers || []).find((p) => p.id === b.provider);
    if (!provider) return api.fail(404, 'سامانه پیامکی یافت نشد');
    if ((provider.type === 'tokenBased') !== token) return api.fail(400, BAD);
    const panel = panelOf(ctx);
    const entry = token
      ? { provider: b.provider, token: b.token, sender: b.sender }
      : { provider: b.provider, username: b.username, password: b.password, sender: b.sender };
    entry.updatedAt = stamp(ctx.state);
    const at = panel.config.findIndex((c) => c.provider === b.provider);
    if (at >= 0) panel.config[at] = entry; else panel.config.push(entry);
    return api.ok(panel);
  }));

  api.route('POST', '/v1/sms-provider/config/template', api.guarded((ctx) => {
    const b = ctx.body;
    if (!exactly(b, ['subject', 'content', 'type']) || !isText(b.subject) || !isText(b.content) || b.type !== 10) {
      return api.fail(400, BAD);
    }
    const panel = panelOf(ctx);
    const serial = (ctx.state.data.sms_template_serial || 0) + 1;
    ctx.state.data.sms_template_serial = serial;
    panel.template.push({ id: `tpl-new-${serial}`, subject: b.subject, content: b.content, type: 10 });
    return api.ok(panel);
  }));

  api.route('PUT', '/v1/sms-provider/config/template/:id', api.guarded((ctx) => {
    const b = ctx.body;
    if (!exactly(b, ['subject', 'content', 'type']) || !isText(b.subject) || !isText(b.content) ||
        !Number.isInteger(b.type)) {
      return api.fail(400, BAD);
    }
    const panel = panelOf(ctx);
    const t = panel.template.find((x) => x.id === ctx.params.id);
    if (!t) return api.fail(404, 'قالب یافت نشد');
    Object.assign(t, { subject: b.subject, content: b.content, type: b.type });
    return api.ok(panel);
  }));

  api.route('DELETE', '/v1/sms-provider/config/template/:id', api.guarded((ctx) => {
    const panel = panelOf(ctx);
    const at = panel.template.findIndex((x) => x.id === ctx.params.id);
    if (at < 0) return api.fail(404, 'قالب یافت نشد');
    panel.template.splice(at, 1);
    return api.ok(panel);
  }));

  api.route('POST', '/v1/sms-provider/send', api.guarded((ctx) => {
    const b = ctx.body;
    if (!exactly(b, ['provider', 'to', 'message']) || !Number.isInteger(b.provider) || !Array.isArray(b.to) ||
        !b.to.every(isText) || !isText(b.message)) {
      return api.fail(400, BAD);
    }
    const panel = panelOf(ctx);
    if (!panel.config.some((c) => c.provider === b.provider)) return api.fail(400, 'پنل پیامکی فعالی یافت نشد');
    if (!b.to.length) return api.fail(400, 'لطفا حداقل یک شماره وارد کنید');
    const sent = ctx.state.data.sms_sent || (ctx.state.data.sms_sent = []);
    sent.push({ provider: b.provider, to: b.to, message: b.message });
    return api.ok(panel);
  }));
};
