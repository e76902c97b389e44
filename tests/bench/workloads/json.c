// A small JSON value tree with a compact encoder and a recursive decoder.
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef enum { J_NULL, J_BOOL, J_INT, J_STR, J_ARR, J_OBJ } jtype;
typedef struct jval jval;
struct jval {
  jtype t;
  long i;            // J_BOOL, J_INT
  char* s;           // J_STR
  size_t n, cap;     // J_ARR, J_OBJ
  jval** items;      // J_ARR: values; J_OBJ: values
  char** keys;       // J_OBJ
};

// calloc leaves the other fields zero, so a new J_BOOL is false and a new array or object is empty
// with null arrays.
static jval* jnew(jtype t) {
  jval* v = calloc(1, sizeof *v);
  v->t = t;
  return v;
}
// Stores the key and value pointers without copying them, so they must outlive the container.
// Capacity goes 0, 4, 8 and so on; for objects keys grows together with items, so keys[i] names
// items[i]. For arrays the key is ignored.
static void jpush(jval* a, char* key, jval* x) {
  if (a->n == a->cap) {
    a->cap = a->cap ? a->cap * 2 : 4;
    a->items = realloc(a->items, a->cap * sizeof *a->items);
    if (a->t == J_OBJ) a->keys = realloc(a->keys, a->cap * sizeof *a->keys);
  }
  if (a->t == J_OBJ) a->keys[a->n] = key;
  a->items[a->n++] = x;
}

typedef struct { char* p; size_t n, cap; } buf;
// Appends k bytes and a terminator that n does not count, hence the + 1 in the size test. A zeroed
// buf is a valid start, because realloc on a null pointer allocates.
static void put(buf* b, const char* s, size_t k) {
  if (b->n + k + 1 > b->cap) {
    while (b->n + k + 1 > b->cap) b->cap = b->cap ? b->cap * 2 : 256;
    b->p = realloc(b->p, b->cap);
  }
  memcpy(b->p + b->n, s, k);
  b->n += k;
  b->p[b->n] = 0;
}
static void put_str(buf* b, const char* s) {
  put(b, "\"", 1);
  for (const char* q = s; *q; q++) {
    // Unsigned, because UTF-8 bytes from 0x80 up could be negative as plain char and would then
    // pass the c < 0x20 test.
    unsigned char c = *q;
    if (c == '"' || c == '\\') { put(b, "\\", 1); put(b, q, 1); }
    else if (c < 0x20) { char e[8]; snprintf(e, sizeof e, "\\u%04x", c); put(b, e, 6); }
    else put(b, q, 1);
  }
  put(b, "\"", 1);
}
static void encode(buf* b, const jval* v) {
  char num[32];
  switch (v->t) {
    case J_NULL: put(b, "null", 4); break;
    case J_BOOL: v->i ? put(b, "true", 4) : put(b, "false", 5); break;
    // Arguments are evaluated before put runs, so num is already filled when it is copied.
    case J_INT: put(b, num, snprintf(num, sizeof num, "%ld", v->i)); break;
    case J_STR: put_str(b, v->s); break;
    case J_ARR:
    case J_OBJ:
      put(b, v->t == J_ARR ? "[" : "{", 1);
      for (size_t i = 0; i < v->n; i++) {
        if (i) put(b, ",", 1);
        if (v->t == J_OBJ) { put_str(b, v->keys[i]); put(b, ":", 1); }
        encode(b, v->items[i]);
      }
      put(b, v->t == J_ARR ? "]" : "}", 1);
      break;
  }
}

static const char* ws(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') p++;
  return p;
}
static void fail(const char* why) { fprintf(stderr, "json: %s\n", why); exit(1); }
// Expects *pp at the opening quote and leaves it just past the closing one. The result is a heap
// string that the caller owns.
static char* decode_str(const char** pp) {
  const char* p = *pp + 1;
  buf b = {0};
  // Appending nothing still allocates, so an empty string decodes to "" rather than NULL.
  put(&b, "", 0);
  while (*p != '"') {
    if (!*p) fail("unterminated string");
    if (*p == '\\') {
      p++;
      char c = *p == 'n' ? '\n' : *p == 't' ? '\t' : *p == 'r' ? '\r' : *p;
      if (*p == 'u') {
        unsigned cp = (unsigned)strtoul((char[5]){p[1], p[2], p[3], p[4], 0}, NULL, 16);
        char u[3];
        size_t k;
        // Encodes the code point as one to three UTF-8 bytes. For 0x540D the last branch gives
        // 0xE5, 0x90, 0x8D.
        if (cp < 0x80) { u[0] = cp; k = 1; }
        else if (cp < 0x800) { u[0] = 0xC0 | cp >> 6; u[1] = 0x80 | (cp & 63); k = 2; }
        else { u[0] = 0xE0 | cp >> 12; u[1] = 0x80 | (cp >> 6 & 63); u[2] = 0x80 | (cp & 63); k = 3; }
        put(&b, u, k);
        // p stands on the u, so 5 skips it and its four digits.
        p += 5;
        continue;
      }
      put(&b, &c, 1);
      p++;
      continue;
    }
    // Copies a run of plain bytes with one put. The run also stops at the terminator, which lets
    // the outer loop report an unterminated string.
    const char* q = p;
    while (*q && *q != '"' && *q != '\\') q++;
    put(&b, p, q - p);
    p = q;
  }
  *pp = p + 1;
  return b.p;
}
// Parses one value and moves *pp just past it; whitespace after the value is left to the caller.
// Nested containers recurse, so depth costs stack. Malformed input ends the process through fail.
static jval* decode(const char** pp) {
  const char* p = ws(*pp);
  jval* v;
  if (*p == '{' || *p == '[') {
    bool obj = *p == '{';
    char close = obj ? '}' : ']';
    v = jnew(obj ? J_OBJ : J_ARR);
    p = ws(p + 1);
    // An empty container returns here because the loop below expects a member first.
    if (*p == close) { *pp = p + 1; return v; }
    for (;;) {
      char* key = NULL;
      if (obj) {
        if (*p != '"') fail("expected key");
        key = decode_str(&p);
        p = ws(p);
        if (*p++ != ':') fail("expected ':'");
      }
      jpush(v, key, decode(&p));
      p = ws(p);
      if (*p == close) { *pp = p + 1; return v; }
      if (*p++ != ',') fail("expected ','");
      p = ws(p);
    }
  }
  if (*p == '"') { v = jnew(J_STR); v->s = decode_str(&p); }
  else if (!strncmp(p, "true", 4)) { v = jnew(J_BOOL); v->i = 1; p += 4; }
  else if (!strncmp(p, "false", 5)) { v = jnew(J_BOOL); p += 5; }
  else if (!strncmp(p, "null", 4)) { v = jnew(J_NULL); p += 4; }
  else {
    char* e;
    v = jnew(J_INT);
    v->i = strtol(p, &e, 10);
    // strtol leaves e at p when it finds no number, so this catches any text that matched no other
    // kind.
    if (e == p) fail("bad value");
    p = e;
  }
  *pp = p;
  return v;
}
// Linear search in insertion order: the first of duplicate keys wins, and a missing key gives
// NULL.
static const jval* get(const jval* o, const char* k) {
  for (size_t i = 0; i < o->n; i++)
    if (!strcmp(o->keys[i], k)) return o->items[i];
  return NULL;
}

int main(void) {
  jval* list = jnew(J_ARR);
  char name[32];
  for (long i = 0; i < 100000; i++) {
    jval* o = jnew(J_OBJ);
    jval* id = jnew(J_INT);
    id->i = i;
    jval* nm = jnew(J_STR);
    snprintf(name, sizeof name, "n%ld", i);
    nm->s = strdup(name);
    jval* ok = jnew(J_BOOL);
    ok->i = i % 2 == 0;
    jpush(o, strdup("id"), id);
    jpush(o, strdup("名"), nm);
    jpush(o, strdup("ok"), ok);
    jpush(list, NULL, o);
  }
  buf text = {0};
  encode(&text, list);
  // decode advances this copy, so text.p still marks the start for the character count below.
  const char* p = text.p;
  jval* back = decode(&p);
  long s = 0;
  for (size_t i = 0; i < back->n; i++) s += get(back->items[i], "id")->i;
  size_t chars = 0;  // UTF-8 characters
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the three bytes of 名 count
  // as one.
  for (size_t i = 0; i < text.n; i++) chars += ((unsigned char)text.p[i] & 0xC0) != 0x80;
  printf("%zu %zu %ld\n", chars, back->n, s);
  return 0;
}
