'use strict';
// Conversations and their messages.
//   GET conversation            data: the caller's conversations (newest activity first)
//
//   /__state {data: {chat: {
//     conversations: [record]          every caller's list, unless byUser names the caller
//     byUser:        {user_id: [record]}
//     messages:      {conversation id: [message]}   newest first
//   }}}
// Texts in records may hold "{me}" (the caller's bound user, "*" without one) and "{base}" (the
// scope's own address, so media links point at this service's /files/). A test that sets
// `conversations` to a value that is not a list gets it back as data unchanged, which is how
// an answer with a broken record is made.

const DAY = 24 * 3600;

function demoChat(now) {
  const at = (days, minutes) => now - days * DAY - minutes * 60;
  const msg = (id, conv, user, type, extra) =>
    Object.assign({ _id: id, conversation_ref: conv, user_ref: user, type, seen_count: 0, media_links: [], message: '' }, extra);
  const voice = (n) => ['{base}files/chat-voice-' + n + '.m4a'];
  const messages = {
    'conv-channel': [
      msg('m-c-5', 'conv-channel', '{me}', 2, { media_links: voice(1), message: 'توضیح صوتی آپارتمان ولنجک', seen_count: 1200, create: at(0, 25) }),
      msg('m-c-4', 'conv-channel', '{me}', 1, { message: 'آپارتمان ۱۲۰ متری ولنجک، طبقه سوم، نوساز. برای بازدید تماس بگیرید.', seen_count: 86, create: at(0, 40) }),
      msg('m-c-3', 'conv-channel', '{me}', 1, { message: 'فروش ویژه واحدهای تجاری سعادت آباد', seen_count: 140, create: at(1, 300) }),
      msg('m-c-2', 'conv-channel', '{me}', 2, { media_links: voice(2), seen_count: 75, create: at(3, 90) }),
      msg('m-c-1', 'conv-channel', '{me}', 1, { message: 'به کانال املاک خوش آمدید!', seen_count: 210, create: at(6, 600) }),
    ],
    'conv-group': [
      msg('m-g-6', 'conv-group', 'u-manager', 2, { media_links: voice(2), message: 'هماهنگی بازدید فردا', create: at(0, 12) }),
      msg('m-g-5', 'conv-group', '{me}', 2, { media_links: voice(1), create: at(0, 30) }),
      msg('m-g-4', 'conv-group', 'u-manager', 1, { message: 'فایل های جدید منطقه ۱ را در میز کار ببینید.', create: at(0, 95) }),
      msg('m-g-3', 'conv-group', '{me}', 1, { message: 'چشم، امروز بررسی می کنم.', create: at(1, 20) }),
      msg('m-g-2', 'conv-group', 'u-member', 1, { message: 'سلام به همه همکاران', create: at(2, 400) }),
      msg('m-g-1', 'conv-group', 'u-member', 7, { message: 'نوعی که این برنامه نمی شناسد', create: at(2, 410) }),
    ],
    'conv-support': [
      msg('m-s-2', 'conv-support', 'u-support', 1, { message: 'نسخه جدید کلوارو منتشر شد. برای دیدن تغییرات به بخش تنظیمات بروید.', create: at(1, 60) }),
      msg('m-s-1', 'conv-support', 'u-support', 1, { message: 'به کلوارو خوش آمدید.', create: at(9, 60) }),
    ],
    'conv-north': [],
  };
  const last = (id) => (messages[id].length ? messages[id][0] : null);
  const conversations = [
    { _id: 'conv-group', members_count: 12, count: 3, server: false, admins: ['u-manager'], description: 'هماهنگی مشاوران',
      last_message: last('conv-group'), type: 1, image: '{base}colleague-avatar/4.svg', name: 'گروه مشاوران منطقه ۱' },
    { _id: 'conv-channel', members_count: 348, count: 0, server: false, admins: ['{me}'], description: 'آگهی های فروش و اجاره',
      last_message: last('conv-channel'), type: 2, image: '{base}colleague-avatar/2.svg', name: 'کانال املاک من' },
    { _id: 'conv-support', members_count: 1, count: 12, server: true, admins: ['u-support'], description: '',
      last_message: last('conv-support'), type: 3, name: 'پشتیبانی کلوارو' },
    { _id: 'conv-north', members_count: 5, count: 0, server: false, admins: [], description: '',
      last_message: null, type: 1, image: '', name: 'همکاران شمال تهران' },
  ];
  return { conversations, messages };
}

module.exports = function (api) {
  api.seed((state, { demo }) => {
    state.data.chat = demo ? demoChat(Math.floor(Date.now() / 1000)) : { conversations: [], messages: {} };
  });

  function book(state) {
    const b = state.data.chat || (state.data.chat = {});
    if (b.conversations === undefined) b.conversations = [];
    if (!b.messages) b.messages = {};
    return b;
  }

  function me(ctx) {
    const auth = ctx.state.data.auth;
    const token = api.bearer(ctx);
    const bound = auth && auth.bound && token ? auth.bound[token] : undefined;
    return bound && bound.user_id ? bound.user_id : '*';
  }

  // A copy with "{me}" and "{base}" filled in every text.
  function filled(ctx, value) {
    const scoped = ctx.state.name && ctx.state.name !== 'default' ? `t/${encodeURIComponent(ctx.state.name)}/` : '';
    const base = `http://${ctx.headers.host}/${scoped}`;
    const who = me(ctx);
    const walk = (v) => {
      if (typeof v === 'string') return v.split('{me}').join(who).split('{base}').join(base);
      if (Array.isArray(v)) return v.map(walk);
      if (v && typeof v === 'object') {
        const out = {};
        for (const [k, x] of Object.entries(v)) out[k] = walk(x);
        return out;
      }
      return v;
    };
    return walk(value);
  }

  function conversationsOf(ctx) {
    const b = book(ctx.state);
    const who = me(ctx);
    if (b.byUser && b.byUser[who] !== undefined) return b.byUser[who];
    return b.conversations;
  }

  api.route('GET', '/v1/conversation', api.guarded((ctx) => api.ok(filled(ctx, conversationsOf(ctx)))));

  // Shared with the message routes.
  api.chat = { book, me, filled, conversationsOf };
};
