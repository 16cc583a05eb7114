'use strict';
// Version check, token refresh and the signed-in account: the paths every start touches.

module.exports = function (api) {
  api.seed((state, { demo }) => {
    state.data.version = {
      structure_version: { update: false, data: null },
      assets_version: { update: false, data: null },
      wallpapers_version: { update: false, data: null },
      app_version: { update: false, data: null },
    };
    // The demo's packs are offered again only to an app that holds another version of them: a
    // pack taken again would import the form anew and reset the settings row at every start.
    state.data.version_offers = demo ? 'when-differs' : 'always';
    if (demo) {
      state.tokens.access.add('demo-access');
      state.tokens.refresh.set('demo-refresh', 'demo-access');
    }
  });

  api.route('POST', '/v1/version/check', (ctx) => {
    const offered = ctx.state.data.version;
    if (ctx.state.data.version_offers !== 'when-differs' || !offered || typeof offered !== 'object') return api.ok(offered);
    const held = ctx.body || {};
    const answer = Object.assign({}, offered);
    for (const key of ['structure_version', 'assets_version', 'wallpapers_version']) {
      const entry = offered[key];
      if (!entry || !entry.update || !entry.data || typeof entry.data !== 'object') continue;
      const version = Math.trunc(Number(entry.data.version || 0));
      if (held[key] === version) answer[key] = Object.assign({}, entry, { update: false });
    }
    return api.ok(answer);
  });

  // Rotating refresh: a refresh token is good once; the old access token dies with it.
  api.route('POST', '/v1/auth/refresh', (ctx) => refresh(ctx));
  api.route('POST', '/v2/auth/refresh', (ctx) => refresh(ctx));

  function refresh(ctx) {
    const b = ctx.body || {};
    const access = ctx.state.tokens.refresh.get(b.refresh_token);
    if (access === undefined) {
      return { status: 802, body: { statusCode: 802, message: 'refresh refused', timestamp: Date.now() } };
    }
    ctx.state.tokens.refresh.delete(b.refresh_token);
    ctx.state.tokens.access.delete(access);
    const pair = api.issueTokens(ctx.state);
    if (api.onTokensRotated) api.onTokensRotated(ctx.state, access, pair);
    return api.ok(pair);
  }

  api.route('POST', '/v1/account/mine', (ctx) => {
    const denied = api.requireAuth(ctx);
    if (denied) return denied;
    // Tokens of a sign-in (routes/50-auth.js) get the accounts of their numbers.
    const signedIn = api.accountMine ? api.accountMine(ctx) : null;
    if (signedIn) return signedIn;
    return api.ok(ctx.state.data.accounts || []);
  });
};
