'use strict';
// The messages of a conversation: GET and POST conversation/message/<conversation id>,
// PUT conversation/message/edit/<message id>, DELETE conversation/message/delete/<message id>
// and POST conversation/seen/<conversation id>.
//
// Only the users the conversation lists in `admins` may post, edit or delete; anyone else gets
// statusCode 403 with a Persian message. Bodies are checked key by key, in order and by type.
// New messages carry `create` in whole seconds and the caller as `user_ref`. Each post, edit or
// delete is sent as the live message "chat" ({content: {type, data}, timestamp}) to the scope's
// joined sockets. Seen clears the conversation's `count`.
//
// State a test may seed through /__state data:
//   chat: {
//     conversations: [record, …],   the conversation records (GET conversation answers them)
//     messages: {<conversation id>: [record, …]},   oldest first
//     caller: 'u-1',                the user id of a token bound to nobody (default "me")
//     seen: {<conversation id>: timestamp}          written by seen
//   }

module.exports = function (api) {
  const isText = (v) => typeof v === 'string';
  const texts = (v) => Array.isArray(v) && v.every(isText);
  const BODY_KEYS = ['type', 'message', 'media_links'];
  const NOT_ADMIN = 'شما اجازه ارسال پیام در این کانال را ندارید.';
  const NO_CONVERSATION = 'گفتگوی مورد نظر یافت نشد.';
  const NO_MESSAGE = 'پیام مورد نظر یافت نشد.';
  const BAD = 'درخواست نامعتبر است';

  api.seed((state, { demo }) => {
    state.data.chat = demo ? demoChat() : { conversations: [], messages: {}, caller: 'me' };
  });

  function book(state) {
    const b = state.data.chat || (state.data.chat = {});
    if (!Array.isArray(b.conversations)) b.conversations = [];
    if (!b.messages || typeof b.messages !== 'object') b.messages = {};
    if (!b.serial) b.serial = 0;
    if (!b.seen) b.seen = {};
    return b;
  }

  // The user behind the request: the account its token was bound to at sign-in, else the knob.
  function caller(ctx) {
    const auth = ctx.state.data.auth;
    const token = api.bearer(ctx);
    const bound = auth && auth.bound && token ? auth.bound[token] : undefined;
    if (bound) return bound.agent_id || bound.user_id;
    return book(ctx.state).caller || 'me';
  }

  function conversationOf(state, id) {
    return book(state).conversations.find((c) => c && c._id === id);
  }

  function isAdmin(ctx, conversation) {
    return Array.isArray(conversation.admins) && conversation.admins.includes(caller(ctx));
  }

  // The message and the id of its conversation, or null.
  function findMessage(state, id) {
    const all = book(state).messages;
    for (const conversationId of Object.keys(all)) {
      const list = all[conversationId] || [];
      const i = list.findIndex((m) => m && m._id === id);
      if (i >= 0) return { conversationId, list, index: i };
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

  function refreshLast(state, conversationId) {
    const conversation = conversationOf(state, conversationId);
    if (!conversation) return;
    const list = book(state).messages[conversationId] || [];
    conversation.last_message = list.length ? list[list.length - 1] : null;
  }

  api.route('GET', '/v1/conversation/message/:id', api.guarded((ctx) => {
    const conversation = conversationOf(ctx.state, ctx.params.id);
    if (!conversation) return api.fail(404, NO_CONVERSATION);
    return api.ok(book(ctx.state).messages[conversation._id] || []);
  }));

  api.route('POST', '/v1/conversation/message/:id', api.guarded((ctx) => {
    const conversation = conversationOf(ctx.state, ctx.params.id);
    if (!conversation) return api.fail(404, NO_CONVERSATION);
    if (!isAdmin(ctx, conversation)) return api.fail(403, NOT_ADMIN);
    const fault = bodyFault(ctx.body);
    if (fault) return api.fail(400, fault);
    const b = book(ctx.state);
    b.serial += 1;
    const record = {
      _id: `msg-${ctx.state.name}-${b.serial}`,
      conversation_ref: conversation._id,
      user_ref: caller(ctx),
      type: ctx.body.type,
      seen_count: 0,
      media_links: ctx.body.media_links,
      message: ctx.body.message,
      create: Math.floor(Date.now() / 1000),
    };
    (b.messages[conversation._id] || (b.messages[conversation._id] = [])).push(record);
    refreshLast(ctx.state, conversation._id);
    announce(ctx, 'create', record);
    return api.ok(record);
  }));

  api.route('PUT', '/v1/conversation/message/edit/:id', api.guarded((ctx) => {
    const found = findMessage(ctx.state, ctx.params.id);
    if (!found) return api.fail(404, NO_MESSAGE);
    const conversation = conversationOf(ctx.state, found.conversationId);
    if (!conversation || !isAdmin(ctx, conversation)) return api.fail(403, NOT_ADMIN);
    const fault = bodyFault(ctx.body);
    if (fault) return api.fail(400, fault);
    const record = Object.assign({}, found.list[found.index], {
      type: ctx.body.type, message: ctx.body.message, media_links: ctx.body.media_links,
    });
    found.list[found.index] = record;
    refreshLast(ctx.state, found.conversationId);
    announce(ctx, 'edit', record);
    return api.ok(record);
  }));

  api.route('DELETE', '/v1/conversation/message/delete/:id', api.guarded((ctx) => {
    const b = ctx.body;
    if (!b || typeof b !== 'object' || Array.isArray(b) || Object.keys(b).length) return api.fail(400, BAD);
    const found = findMessage(ctx.state, ctx.params.id);
    if (!found) return api.fail(404, NO_MESSAGE);
    const conversation = conversationOf(ctx.state, found.conversationId);
    if (!conversation || !isAdmin(ctx, conversation)) return api.fail(403, NOT_ADMIN);
    const [removed] = found.list.splice(found.index, 1);
    refreshLast(ctx.state, found.conversationId);
    announce(ctx, 'remove', removed);
    return api.ok({ _id: removed._id });
  }));

  api.route('POST', '/v1/conversation/seen/:id', api.guarded((ctx) => {
    const conversation = conversationOf(ctx.state, ctx.params.id);
    if (!conversation) return api.fail(404, NO_CONVERSATION);
    const b = ctx.body;
    if (!b || typeof b !== 'object' || Array.isArray(b) || Object.keys(b).join() !== 'timestamp' ||
        !Number.isSafeInteger(b.timestamp) || b.timestamp <= 0) {
      return api.fail(400, 'مقدار timestamp نامعتبر است');
    }
    conversation.count = 0;
    book(ctx.state).seen[conversation._id] = b.timestamp;
    return api.ok({ _id: conversation._id, timestamp: b.timestamp });
  }));
};

// The demo account (u-independent) runs the channel "کانال املاک کلوارو" and reads the agency
// announcements; a colleague (u-colleague) also posts in the channel.
function demoChat() {
  const now = Math.floor(Date.now() / 1000);
  const channel = 'conv-demo-channel';
  const news = 'conv-demo-news';
  const message = (id, conversation, user, type, text, minutesAgo, links = [], seen = 0) => ({
    _id: id, conversation_ref: conversation, user_ref: user, type, seen_count: seen,
    media_links: links, message: text, create: now - minutesAgo * 60,
  });
  const channelMessages = [
    message('msg-demo-1', channel, 'u-independent', 1, 'به کانال املاک کلوارو خوش آمدید.', 60 * 26, [], 1200),
    message('msg-demo-2', channel, 'u-colleague', 1, 'آپارتمان ۱۲۰ متری در سعادت آباد موجود است. تماس: 09121234567', 60 * 3, [], 14),
    message('msg-demo-3', channel, 'u-independent', 9, 'نوع ناشناخته', 60 * 2),
    message('msg-demo-4', channel, 'u-independent', 1, 'فایل های جدید هر روز در سایت https://kelvaro.ir', 45, [], 3),
  ];
  const newsMessages = [
    message('msg-demo-n1', news, 'u-agency', 1, 'جلسه هفتگی مشاوران شنبه ساعت ۱۰ برگزار می شود.', 60 * 5, [], 8),
  ];
  return {
    caller: 'u-independent',
    conversations: [
      {
        _id: channel, members_count: 1250, count: 2, server: false, admins: ['u-independent', 'u-colleague'],
        description: 'کانال فایل های فروش', last_message: channelMessages[channelMessages.length - 1], type: 2,
        image: '', name: 'کانال املاک کلوارو',
      },
      {
        _id: news, members_count: 37, count: 1, server: true, admins: ['u-agency'],
        description: 'اطلاعیه های آژانس', last_message: newsMessages[0], type: 2, image: '', name: 'اطلاعیه های آژانس',
      },
    ],
    messages: { [channel]: channelMessages, [news]: newsMessages },
  };
}
