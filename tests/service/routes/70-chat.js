'use strict';
// Conversations and their messages.
//   GET conversation            data: the caller's conversations (newest activity first)
//
//   /__state {data: {chat: {
//     conversations: [record]          every caller's list, unless byUser names the caller
//     byUser:        {user_id: [record]}
//     messages:      {conversation id: [message]}   newest first
//     caller:        the user of a token bound to nobody (default "*")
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
    if (bound && bound.user_id) return bound.user_id;
    const b = ctx.state.data.chat;
    return b && typeof b.caller === 'string' ? b.caller : '*';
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

  // ---- the messages of a conversation ----
  //   GET    conversation/message/<conversation id>     data: its messages, oldest first
  //   POST   conversation/message/<conversation id>     {type, message, media_links}
  //   PUT    conversation/message/edit/<message id>     {type, message, media_links}
  //   DELETE conversation/message/delete/<message id>   {}
  //   POST   conversation/seen/<conversation id>        {timestamp}: whole ms; clears `count`
  // Only the conversation's `admins` may post, edit or delete: others get statusCode 403 and a
  // Persian message. New messages carry the caller as `user_ref` and `create` in whole seconds.
  // Each post, edit or delete goes as the live message "chat" ({content: {type, data},
  // timestamp}) to the scope's joined sockets.
  //   POST /__chat/post {conversation, user_ref, type?, message?, media_links?}  a message of
  //        another member, stored and announced the same way (for drives and tests)

  const isText = (v) => typeof v === 'string';
  const texts = (v) => Array.isArray(v) && v.every(isText);
  const BODY_KEYS = ['type', 'message', 'media_links'];
  const NOT_ADMIN = 'شما اجازه ارسال پیام در این کانال را ندارید.';
  const NO_CONVERSATION = 'گفتگوی مورد نظر یافت نشد.';
  const NO_MESSAGE = 'پیام مورد نظر یافت نشد.';
  const BAD = 'درخواست نامعتبر است';

  function conversationOf(ctx, id) {
    const list = conversationsOf(ctx);
    return Array.isArray(list) ? list.find((c) => c && c._id === id) : undefined;
  }

  function isAdmin(ctx, conversation) {
    const admins = filled(ctx, conversation.admins);
    return Array.isArray(admins) && admins.includes(me(ctx));
  }

  function messagesOf(state, conversationId) {
    const all = book(state).messages;
    return all[conversationId] || (all[conversationId] = []);
  }

  // The message, its list (newest first) and the conversation's id, or null.
  function findMessage(state, id) {
    const all = book(state).messages;
    for (const conversationId of Object.keys(all)) {
      const list = all[conversationId] || [];
      const index = list.findIndex((m) => m && m._id === id);
      if (index >= 0) return { conversationId, list, index };
    }
    return null;
  }

  function bodyFault(b) {
    if (!b || typeof b !== 'object' || Array.isArray(b)) return BAD;
    const got = Object.keys(b);
    if (got.length !== BODY_KEYS.length || got.some((k, i) => k !== BODY_KEYS[i])) {
      return `کلیدهای درخواست باید ${BODY_KEYS.join('، ')} باشند`;
    }
    if (!Number.isInteger(b.type) || b.type < 1 || b.type > 4) return 'مقدار type نامعتبر است';
    if (!isText(b.message)) return 'مقدار message نامعتبر است';
    if (!texts(b.media_links)) return 'مقدار media_links نامعتبر است';
    if (b.type === 1 && !b.message.trim()) return 'متن پیام نمی تواند خالی باشد.';
    if (b.type !== 1 && b.media_links.length === 0) return 'فایل پیام ارسال نشده است.';
    return null;
  }

  function announce(ctx, type, data) {
    if (!api.io || !api.packMessage) return;
    const message = { content: { type, data }, timestamp: Date.now() };
    api.io.to(`joined:${ctx.state.name}`).emit('chat', api.packMessage(message));
  }

  function refreshLast(ctx, conversationId) {
    const conversation = conversationOf(ctx, conversationId);
    if (!conversation) return;
    const list = messagesOf(ctx.state, conversationId);
    conversation.last_message = list.length ? list[0] : null;
  }

  function serial(state) {
    const b = book(state);
    b.serial = (b.serial || 0) + 1;
    return `msg-${state.name}-${b.serial}`;
  }

  function store(ctx, conversation, user, body) {
    const record = {
      _id: serial(ctx.state),
      conversation_ref: conversation._id,
      user_ref: user,
      type: body.type,
      seen_count: 0,
      media_links: body.media_links,
      message: body.message,
      create: Math.floor(Date.now() / 1000),
    };
    messagesOf(ctx.state, conversation._id).unshift(record);
    refreshLast(ctx, conversation._id);
    announce(ctx, 'create', filled(ctx, record));
    return record;
  }

  api.route('GET', '/v1/conversation/message/:id', api.guarded((ctx) => {
    const conversation = conversationOf(ctx, ctx.params.id);
    if (!conversation) return api.fail(404, NO_CONVERSATION);
    return api.ok(filled(ctx, messagesOf(ctx.state, conversation._id).slice().reverse()));
  }));

  api.route('POST', '/v1/conversation/message/:id', api.guarded((ctx) => {
    const conversation = conversationOf(ctx, ctx.params.id);
    if (!conversation) return api.fail(404, NO_CONVERSATION);
    if (!isAdmin(ctx, conversation)) return api.fail(403, NOT_ADMIN);
    const fault = bodyFault(ctx.body);
    if (fault) return api.fail(400, fault);
    return api.ok(filled(ctx, store(ctx, conversation, me(ctx), ctx.body)));
  }));

  api.route('PUT', '/v1/conversation/message/edit/:id', api.guarded((ctx) => {
    const found = findMessage(ctx.state, ctx.params.id);
    if (!found) return api.fail(404, NO_MESSAGE);
    const conversation = conversationOf(ctx, found.conversationId);
    if (!conversation || !isAdmin(ctx, conversation)) return api.fail(403, NOT_ADMIN);
    const fault = bodyFault(ctx.body);
    if (fault) return api.fail(400, fault);
    const record = Object.assign({}, found.list[found.index], {
      type: ctx.body.type, message: ctx.body.message, media_links: ctx.body.media_links,
    });
    found.list[found.index] = record;
    refreshLast(ctx, found.conversationId);
    announce(ctx, 'edit', filled(ctx, record));
    return api.ok(filled(ctx, record));
  }));

  api.route('DELETE', '/v1/conversation/message/delete/:id', api.guarded((ctx) => {
    const b = ctx.body;
    if (!b || typeof b !== 'object' || Array.isArray(b) || Object.keys(b).length) return api.fail(400, BAD);
    const found = findMessage(ctx.state, ctx.params.id);
    if (!found) return api.fail(404, NO_MESSAGE);
    const conversation = conversationOf(ctx, found.conversationId);
    if (!conversation || !isAdmin(ctx, conversation)) return api.fail(403, NOT_ADMIN);
    const [removed] = found.list.splice(found.index, 1);
    refreshLast(ctx, found.conversationId);
    announce(ctx, 'remove', filled(ctx, removed));
    return api.ok({ _id: removed._id });
  }));

  api.route('POST', '/v1/conversation/seen/:id', api.guarded((ctx) => {
    const conversation = conversationOf(ctx, ctx.params.id);
    if (!conversation) return api.fail(404, NO_CONVERSATION);
    const b = ctx.body;
    if (!b || typeof b !== 'object' || Array.isArray(b) || Object.keys(b).join() !== 'timestamp' ||
        !Number.isSafeInteger(b.timestamp) || b.timestamp <= 0) {
      return api.fail(400, 'مقدار timestamp نامعتبر است');
    }
    conversation.count = 0;
    (book(ctx.state).seen || (book(ctx.state).seen = {}))[conversation._id] = b.timestamp;
    return api.ok({ _id: conversation._id, timestamp: b.timestamp });
  }));

  api.route('POST', '/__chat/post', (ctx) => {
    const b = ctx.body || {};
    const conversation = conversationOf(ctx, b.conversation);
    if (!conversation || !isText(b.user_ref)) return api.fail(400, BAD, 400);
    const body = {
      type: Number.isInteger(b.type) ? b.type : 1,
      message: isText(b.message) ? b.message : '',
      media_links: texts(b.media_links) ? b.media_links : [],
    };
    return api.ok(store(ctx, conversation, b.user_ref, body));
  });
};
