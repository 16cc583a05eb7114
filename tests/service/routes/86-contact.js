'use strict';
// The contact book: POST contact {name_family, mobile_1, mobile_2, phone_1, phone_2, address,
// job, type: 18} keeps a new contact of the kind 18; PUT contact/<id> with the same seven texts
// (no type) changes them; DELETE contact//<id> {type} takes the contact out of that kind and
// drops it when no kind is left (the client joins that path with two slashes; the log keeps it
// in `arrivedPath`). Each answers the record as it now stands.
//
// The contacts are the scope's: those of the initial synchronisation's fixed records (the
// demo's contact book), so a later sync hands out what was made here; a scope without fixed
// records keeps its own list.
//
//   /__state {data: {contactBook: {fail: "<message>"}}}   the next calls fail with 400 and it

const TEXTS = ['name_family', 'mobile_1', 'mobile_2', 'phone_1', 'phone_2', 'address', 'job'];
const BAD = 'اطلاعات مخاطب نامعتبر است';

module.exports = function (api) {
  api.seed((state, { demo }) => {
    state.data.contactBook = { serial: 0 };
    const records = demo && state.data.initial && state.data.initial.records;
    if (!records || !Array.isArray(records.contact)) return;
    // The demo's files name their customers and guards; the book lists them too, so the sellers'
    // column pages and a contact with files cannot be deleted.
    const known = new Set(records.contact.map((c) => c._id));
    for (const file of records.property || []) {
      for (const key of ['customer_ref', 'guard']) {
        const c = file[key];
        if (!c || typeof c !== 'object' || !c._id || known.has(c._id)) continue;
        known.add(c._id);
        records.contact.push(JSON.parse(JSON.stringify(c)));
      }
    }
  });

  function bookOf(state) {
    if (!state.data.contactBook || typeof state.data.contactBook !== 'object') state.data.contactBook = {};
    return state.data.contactBook;
  }

  // The caller's own book: the contacts its synchronisation hands out.
  function contactsOf(ctx) {
    const state = ctx.state;
    const own = api.fixedRecordsFor(ctx);
    if (own && Array.isArray(own.contact)) return own.contact;
    if (own && (state.data.initial || {}).ownOnly) return (own.contact = []);
    const book = bookOf(state);
    if (!Array.isArray(book.list)) book.list = [];
    return book.list;
  }

  function textsOk(b) {
    return b && TEXTS.every((k) => k in b && (b[k] === null || typeof b[k] === 'string'));
  }

  function failing(ctx) {
    const f = (ctx.state.data.contactBook || {}).fail;
    return typeof f === 'string' ? api.fail(400, f) : null;
  }

  api.route('POST', '/v1/contact', api.guarded((ctx) => {
    const b = ctx.body;
    const refused = failing(ctx);
    if (refused) return refused;
    if (!textsOk(b) || b.type !== 18 || Object.keys(b).length !== TEXTS.length + 1) return api.fail(400, BAD);
    const book = bookOf(ctx.state);
    book.serial = (book.serial || 0) + 1;
    const record = { _id: `contact-new-${ctx.state.name}-${book.serial}` };
    for (const k of TEXTS) record[k] = b[k];
    record.type = [18];
    contactsOf(ctx).push(record);
    return api.ok(record);
  }));

  api.route('PUT', '/v1/contact/:id', api.guarded((ctx) => {
    const b = ctx.body;
    const refused = failing(ctx);
    if (refused) return refused;
    if (!textsOk(b) || 'type' in b) return api.fail(400, BAD);
    const record = contactsOf(ctx).find((c) => c._id === ctx.params.id);
    if (!record) return api.fail(404, 'مخاطب یافت نشد');
    for (const k of TEXTS) record[k] = b[k];
    return api.ok(record);
  }));

  api.route('DELETE', '/v1/contact/:id', api.guarded((ctx) => {
    const b = ctx.body;
    const refused = failing(ctx);
    if (refused) return refused;
    if (!b || !Number.isInteger(b.type)) return api.fail(400, BAD);
    const list = contactsOf(ctx);
    const at = list.findIndex((c) => c._id === ctx.params.id);
    if (at < 0) return api.fail(404, 'مخاطب یافت نشد');
    const record = list[at];
    const types = Array.isArray(record.type) ? record.type : [];
    // The sellers' and buyers' request codes (9 to 16) count as their offer codes.
    const i = types.findIndex((t) => t === b.type || (t > 8 && t < 17 && t - 8 === b.type));
    if (i >= 0) types.splice(i, 1);
    record.type = types;
    if (!types.length) list.splice(at, 1);
    return api.ok(record);
  }));
};
