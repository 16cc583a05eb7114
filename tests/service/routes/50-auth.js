'use strict';
// Sign-in: the one-time code, its verification, the login of one chosen account and the
// accounts of the numbers signed in on a device. Every scope holds the same people: an
// independent account, an agency (its managing account) and one member of that agency who
// also has a personal account.
//
// Checks: a code is good only for the number it was sent to; a login names an account that
// exists and either carries the verified code of that account's own number, or a live access
// token issued to exactly that account (a token of another account or membership is refused).
//
// State, inside a scope (POST /__state {data: {auth: {...}}} may change it):
//   data.auth.code        the code every request-code "sends" ("123456")
//   data.auth.accounts    personal accounts (UserAccount maps)
//   data.auth.agents      memberships (AgencyMembership maps)
// GET /__auth gives them.

const DEMO_CODE = '123456';

function demoPeople() {
  const independent = {
    _id: 'u-independent', mobile: '09120000001', name_family: 'سارا محمدی',
    business_name: 'املاک محمدی', type: 1, reset: [], status: { type: 1, text: 'فعال' },
  };
  const manager = {
    _id: 'u-manager', mobile: '09120000002', name_family: 'رضا احمدی',
    business_name: 'مشاورین املاک آفتاب', type: 1, reset: [], status: { type: 1, text: 'فعال' },
  };
  const member = {
    _id: 'u-member', mobile: '09120000003', name_family: 'علی رضایی', type: 1, reset: [],
    status: { type: 1, text: 'فعال' },
  };
  const membership = {
    type: 0, access: 255, status: { type: 1, text: 'فعال' }, checked: true,
    agent_ref: member, user_ref: manager, reset: [],
  };
  return { accounts: [independent, manager, member], agents: [membership] };
}

function authOf(state) {
  if (!state.data.auth) state.data.auth = {};
  const a = state.data.auth;
  if (!a.code) a.code = DEMO_CODE;
  if (!a.accounts || !a.agents) Object.assign(a, demoPeople());
  if (!a.sent) a.sent = {};          // mobile → code sent to it
  if (!a.verified) a.verified = {};  // mobile → code verified for it
  if (!a.bound) a.bound = {};        // access token → {user_id, agent_id}
  return a;
}

const MOBILE = /^09[0-9]{9}$/;

function membershipsOf(a, mobile) {
  return a.agents.filter((m) => m.agent_ref && m.agent_ref.mobile === mobile);
}

module.exports = function (api) {
  if (process.argv.includes('--demo')) {
    const p = demoPeople();
    console.log('demo sign-in: one-time code ' + DEMO_CODE);
    console.log('  independent account: ' + p.accounts[0].mobile);
    console.log('  agency manager:      ' + p.accounts[1].mobile);
    console.log('  agency member:       ' + p.accounts[2].mobile + ' (personal account and membership)');
    console.log('  fresh agency:        09120000009 (two members, no cabinet yet: the first-cabinet wizard)');
  }

  // The demo scope's people carry the fields of demo/accounts.json (a name and a city for the
  // independent account, so a local run's first sign-in opens the desk).
  api.seed((state, { demo }) => {
    if (!demo) return;
    const file = require('path').join(__dirname, '..', 'demo', 'accounts.json');
    const extra = JSON.parse(require('fs').readFileSync(file, 'utf8')).accounts || {};
    const a = authOf(state);
    for (const account of a.accounts) Object.assign(account, extra[account.mobile] || {});
  });

  // Tokens that the refresh path rotates keep their binding.
  api.onTokensRotated = (state, oldAccess, pair) => {
    const a = authOf(state);
    if (a.bound[oldAccess]) {
      a.bound[pair.access_token] = a.bound[oldAccess];
      delete a.bound[oldAccess];
    }
  };

  // The scope's people as they stand (a test changes them and posts them back through /__state).
  api.route('GET', '/__auth', (ctx) => {
    const a = authOf(ctx.state);
    return { status: 200, body: { code: a.code, accounts: a.accounts, agents: a.agents } };
  });

  api.route('POST', '/v1/auth/request-code', (ctx) => {
    const a = authOf(ctx.state);
    const mobile = ctx.body && ctx.body.mobile;
    if (typeof mobile !== 'string' || !MOBILE.test(mobile)) {
      return api.fail(400, 'شماره همراه معتبر نیست');
    }
    a.sent[mobile] = a.code;
    return api.ok(true);
  });

  api.route('POST', '/v1/auth/verify-code', (ctx) => {
    const a = authOf(ctx.state);
    const b = ctx.body || {};
    if (typeof b.mobile !== 'string' || typeof b.code !== 'string' || a.sent[b.mobile] === undefined ||
        a.sent[b.mobile] !== b.code) {
      return api.fail(400, 'کد تایید وارد شده صحیح نمی باشد');
    }
    a.verified[b.mobile] = b.code;
    let account = a.accounts.find((x) => x.mobile === b.mobile);
    if (!account) {
      // A number the service has not seen gets a new personal account.
      account = { _id: 'u-' + b.mobile, mobile: b.mobile, type: 1, reset: [] };
      a.accounts.push(account);
    }
    return api.ok({ account, agent: membershipsOf(a, b.mobile) });
  });

  api.route('POST', '/v1/auth/login', (ctx) => {
    const a = authOf(ctx.state);
    const b = ctx.body || {};
    if (typeof b.user_id !== 'string' || typeof b.mobile !== 'string' || !b.device || typeof b.device !== 'object' ||
        Array.isArray(b.device) || ('agent_id' in b && typeof b.agent_id !== 'string') ||
        ('code' in b && typeof b.code !== 'string')) {
      return api.fail(400, 'درخواست نامعتبر است');
    }
    const agentId = 'agent_id' in b ? b.agent_id : null;
    let account;
    let agent = null;
    if (agentId !== null) {
      agent = a.agents.find((m) => m.user_ref && m.user_ref._id === b.user_id && m.agent_ref &&
        m.agent_ref._id === agentId);
      if (!agent) return api.fail(404, 'حساب کاربری یافت نشد');
      account = agent.agent_ref;
    } else {
      account = a.accounts.find((x) => x._id === b.user_id);
      if (!account) return api.fail(404, 'حساب کاربری یافت نشد');
    }
    let allowed = false;
    if ('code' in b) {
      allowed = account.mobile === b.mobile && a.verified[b.mobile] !== undefined && a.verified[b.mobile] === b.code;
    } else {
      const token = api.bearer(ctx);
      const binding = token !== null && ctx.state.tokens.access.has(token) ? a.bound[token] : undefined;
      allowed = binding !== undefined && binding.user_id === b.user_id && binding.agent_id === agentId;
    }
    if (!allowed) return api.fail(401, 'اجازه ورود به این حساب وجود ندارد');
    const tokens = api.issueTokens(ctx.state);
    a.bound[tokens.access_token] = { user_id: b.user_id, agent_id: agentId, mobile: account.mobile };
    const data = { account };
    if (agent) {
      data.agent = Object.assign({ _id: 'm-' + agent.user_ref._id + '-' + agentId }, agent);
    }
    data.access_token = tokens.access_token;
    data.refresh_token = tokens.refresh_token;
    return api.ok(data);
  });

  // The sign-in a request's token belongs to ({user_id, agent_id, mobile}: user_id is the
  // account it works for, agent_id the member for a membership), or null for a token no
  // sign-in issued (the tests' own).
  api.boundOf = (ctx) => {
    const token = api.bearer(ctx);
    const bound = token === null ? undefined : ((ctx.state.data.auth || {}).bound || {})[token];
    return bound || null;
  };

  // Called by the core's account/mine for a token this module issued; null leaves it to the core.
  api.accountMine = (ctx) => {
    const a = authOf(ctx.state);
    const token = api.bearer(ctx);
    if (token === null || !a.bound[token]) return null;
    const mobiles = ctx.body && ctx.body.mobile;
    if (!Array.isArray(mobiles) || mobiles.some((m) => typeof m !== 'string')) {
      return api.fail(400, 'درخواست نامعتبر است');
    }
    return api.ok({
      account: a.accounts.filter((x) => mobiles.includes(x.mobile)),
      agent: a.agents.filter((m) => m.agent_ref && mobiles.includes(m.agent_ref.mobile)),
    });
  };
};
