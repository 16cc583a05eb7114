'use strict';
// The user's own channel and the national-code check that opens the channel features.
//   GET channel/                      the caller's channel as data, or data null without one
//   POST channel {title, description, image, link}          creates the caller's only channel
//   PUT channel/edit/<id> {title, description, image, link}  the owner edits it
//   DELETE channel/remove/<id>                               the owner removes it
//   GET channel/link_validator/<link>                        data {valid}: well formed and free
//   PUT channel/setting/<id> {permission, agents}            the owner's settings
//   PUT jibit/set_national_code {national_code, mobile}      data {match} from the pair table
//
//   /__state {data: {channel: {
//     byOwner:  {owner: record}       the channels (owner: the token's bound user, else "*")
//     national: {mobile: code}        the matching pairs
//   }}}
// A caller without a bound user is "*", and without a channel of its own sees data.desk.channel
// when a test set it. A link is 4 to 30 of a-z, 0-9, "_" and "-".

const LINK = /^[a-z0-9_-]{4,30}$/;
const BAD = 'اطلاعات ارسالی نامعتبر است.';
const NATIONAL = { '09120000001': '0012345679', '09120000002': '0084575948', '09120000003': '0076543210' };

function demoChannel() {
  return {
    user_ref: 'u-manager', _id: 'demo-ch', title: 'کانال املاک احمدی', image: '',
    link: 'ahmadi', description: 'آگهی های فروش و اجاره شمال تهران', permission: 2, agents: [],
  };
}

module.exports = function (api) {
  if (process.argv.includes('--demo')) {
    console.log('demo national code of 09120000001 (unverified, no channel yet): ' + NATIONAL['09120000001']);
  }
  api.seed((state, { demo }) => {
    state.data.channel = { byOwner: {}, national: Object.assign({}, NATIONAL), serial: 0 };
    if (demo) state.data.channel.byOwner['u-manager'] = demoChannel();
  });

  function book(state) {
    const b = state.data.channel || (state.data.channel = {});
    if (!b.byOwner) b.byOwner = {};
    if (!b.national) b.national = Object.assign({}, NATIONAL);
    if (!b.serial) b.serial = 0;
    return b;
  }

  function owner(ctx) {
    const auth = ctx.state.data.auth;
    const token = api.bearer(ctx);
    const bound = auth && auth.bound && token ? auth.bound[token] : undefined;
    return bound && bound.user_id ? bound.user_id : '*';
  }

  const isText = (v) => typeof v === 'string';
  const linkTaken = (b, link, except) =>
    Object.entries(b.byOwner).some(([o, c]) => o !== except && c && c.link === link);

  function mine(ctx) {
    const b = book(ctx.state);
    const me = owner(ctx);
    if (b.byOwner[me]) return b.byOwner[me];
    const desk = ctx.state.data.desk;
    if (me === '*' && desk && desk.channel !== undefined) return desk.channel;
    return null;
  }

  const get = api.guarded((ctx) => api.ok(mine(ctx)));
  api.route('GET', '/v1/channel', get);
  api.route('GET', '/v1/channel/', get);

  const fields = (b) => b && isText(b.title) && isText(b.description) && isText(b.image) && isText(b.link);

  api.route('POST', '/v1/channel', api.guarded((ctx) => {
    const b = book(ctx.state);
    const me = owner(ctx);
    const body = ctx.body;
    if (!fields(body) || !body.title) return api.fail(400, BAD);
    if (b.byOwner[me]) return api.fail(409, 'شما قبلا کانال ساخته اید.');
    if (!LINK.test(body.link) || linkTaken(b, body.link, me)) return api.fail(400, 'لینک وارد شده نامعتبر است.');
    b.serial += 1;
    b.byOwner[me] = {
      user_ref: me, _id: `ch-${b.serial}`, title: body.title, image: body.image, link: body.link,
      description: body.description, permission: 0, agents: [],
    };
    return api.ok(b.byOwner[me]);
  }));

  // The caller's channel when the id names it; else the refusal.
  function owned(ctx) {
    const c = book(ctx.state).byOwner[owner(ctx)];
    if (!c || c._id !== ctx.params.id) return { refused: api.fail(403, 'این کانال متعلق به شما نیست.') };
    return { channel: c };
  }

  api.route('PUT', '/v1/channel/edit/:id', api.guarded((ctx) => {
    const { channel, refused } = owned(ctx);
    if (refused) return refused;
    const body = ctx.body;
    if (!fields(body) || !body.title) return api.fail(400, BAD);
    if (!LINK.test(body.link) || linkTaken(book(ctx.state), body.link, owner(ctx))) {
      return api.fail(400, 'لینک وارد شده نامعتبر است.');
    }
    Object.assign(channel, { title: body.title, description: body.description, image: body.image, link: body.link });
    return api.ok(channel);
  }));

  api.route('DELETE', '/v1/channel/remove/:id', api.guarded((ctx) => {
    const { channel, refused } = owned(ctx);
    if (refused) return refused;
    delete book(ctx.state).byOwner[owner(ctx)];
    return api.ok({ _id: channel._id });
  }));

  api.route('GET', '/v1/channel/link_validator/:link', api.guarded((ctx) => {
    const link = ctx.params.link;
    return api.ok({ valid: LINK.test(link) && !linkTaken(book(ctx.state), link, owner(ctx)) });
  }));

  api.route('PUT', '/v1/channel/setting/:id', api.guarded((ctx) => {
    const { channel, refused } = owned(ctx);
    if (refused) return refused;
    const body = ctx.body;
    if (!body || !Number.isInteger(body.permission) || !Array.isArray(body.agents) || !body.agents.every(isText)) {
      return api.fail(400, BAD);
    }
    channel.permission = body.permission;
    channel.agents = body.agents;
    return api.ok(channel);
  }));

  api.route('PUT', '/v1/jibit/set_national_code', api.guarded((ctx) => {
    const body = ctx.body;
    if (!body || !isText(body.national_code) || !isText(body.mobile)) return api.fail(400, BAD);
    const want = book(ctx.state).national[body.mobile];
    const match = want !== undefined && want === body.national_code;
    if (match) {
      const auth = ctx.state.data.auth;
      const account = auth && Array.isArray(auth.accounts) ? auth.accounts.find((a) => a.mobile === body.mobile) : null;
      if (account) account.national_code = body.national_code;
    }
    return api.ok({ match });
  }));
};

module.exports.NATIONAL = NATIONAL;
