// The page's script: theme switch, folding directory, copy buttons, card
// anchors and counts, search, highlight of the link in view, keys and the
// back-to-top button.
#include "doc/doc.h"

namespace 文档生成 {
namespace {
// Adds behaviour to the finished page: theme, folding directory, copy buttons, anchors, counts,
// search and link highlighting. The script runs once as a closed function, collects cards, links,
// groups and files into lists, and then works from event handlers. Search and highlighting share
// the "hidden" class: filter sets it on cards that don't match, and highlight passes over those
// cards. The rest of the state is the theme, whether the reader has used the directory button, and
// the id of the card in view. 脚本文本 hands the text to 页面节点, which places it last in the body.
constexpr const char* 脚本 = R"JS(
(function () {
  'use strict';
  var doc = document;
  var root = doc.documentElement;
  var body = doc.body;
  var all = function (sel, base) { return Array.prototype.slice.call((base || doc).querySelectorAll(sel)); };
  var q = doc.getElementById('q');
  var cards = all('.sym');
  var links = all('.nav a[data-name]');
  var groups = all('.nav-group');
  var files = all('.file');
  var content = doc.querySelector('.content');
  var themeButton = doc.getElementById('主题');
  var tocButton = doc.getElementById('目录开关');
  var status = doc.getElementById('搜索结果');
  var narrowQuery = window.matchMedia ? window.matchMedia('(max-width: 940px)') : null;
  var scrollTop = function () { return window.pageYOffset || doc.documentElement.scrollTop || 0; };

  // Theme.
  var THEME_KEY = 'tovik-doc-theme';
  var THEMES = {
    system: { name: '跟随系统', next: 'light', text: '自动' },
    light: { name: '浅色', next: 'dark', text: '浅色' },
    dark: { name: '深色', next: 'system', text: '深色' }
  };
  var theme = 'system';
  try {
    var stored = window.localStorage.getItem(THEME_KEY);
    if (stored && Object.prototype.hasOwnProperty.call(THEMES, stored)) theme = stored;
  } catch (e) {}
  function applyTheme() {
    var t = THEMES[theme];
    if (theme === 'system') root.removeAttribute('data-theme');
    else root.setAttribute('data-theme', theme);
    if (!themeButton) return;
    themeButton.textContent = t.text;
    themeButton.setAttribute('aria-label', '主题:' + t.name + '。点击切换为' + THEMES[t.next].name);
    themeButton.setAttribute('title', '主题:' + t.name);
  }
  if (themeButton) {
    themeButton.addEventListener('click', function () {
      theme = THEMES[theme].next;
      try { window.localStorage.setItem(THEME_KEY, theme); } catch (e) {}
      applyTheme();
    });
  }
  applyTheme();

  // Directory.
  var tocChosen = false;
  function isNarrow() {
    return body.classList.contains('布局移动') ||
      (body.classList.contains('布局自动') && !!narrowQuery && narrowQuery.matches);
  }
  function setToc(open) {
    body.classList.toggle('目录收起', !open);
    if (tocButton) tocButton.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
  function syncToc() {
    if (!isNarrow()) {
      body.classList.remove('目录收起');
      if (tocButton) tocButton.setAttribute('aria-expanded', 'true');
    } else if (!tocChosen) {
      setToc(false);
    }
  }
  if (tocButton) {
    tocButton.addEventListener('click', function () {
      tocChosen = true;
      setToc(body.classList.contains('目录收起'));
    });
  }
  if (narrowQuery) {
    if (narrowQuery.addEventListener) narrowQuery.addEventListener('change', syncToc);
    else if (narrowQuery.addListener) narrowQuery.addListener(syncToc);
  }
  syncToc();

  // Copy buttons.
  function fallbackCopy(text) {
    var area = doc.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.top = '0';
    area.style.left = '0';
    area.style.opacity = '0';
    body.appendChild(area);
    area.select();
    var ok = false;
    try { ok = doc.execCommand('copy'); } catch (e) { ok = false; }
    body.removeChild(area);
    return ok;
  }
  function copyText(text) {
    if (navigator.clipboard && window.isSecureContext) {
      return navigator.clipboard.writeText(text).then(function () { return true; },
        function () { return fallbackCopy(text); });
    }
    return Promise.resolve(fallbackCopy(text));
  }
  function addCopyButton(block) {
    var code = block.querySelector('code');
    if (!code) return;
    var button = doc.createElement('button');
    button.type = 'button';
    button.className = 'copy';
    button.textContent = '复制';
    button.setAttribute('aria-label', '复制代码');
    button.addEventListener('click', function (ev) {
      ev.stopPropagation();
      copyText(code.textContent).then(function (ok) {
        button.textContent = ok ? '已复制 ✓' : '复制失败';
        setTimeout(function () { button.textContent = '复制'; }, 1400);
      });
    });
    block.appendChild(button);
  }
  all('.sig').forEach(addCopyButton);
  all('pre.example').forEach(addCopyButton);

  // Cards and counts.
  cards.forEach(function (card) {
    var badge = card.querySelector('.badge');
    if (badge) card.setAttribute('data-kind', badge.textContent.trim());
    var title = card.querySelector('h3');
    if (title && card.id) {
      var anchor = doc.createElement('a');
      anchor.className = 'anchor';
      anchor.setAttribute('href', '#' + card.id);
      anchor.textContent = '#';
      anchor.setAttribute('aria-label', '链接到 ' + (card.getAttribute('data-name') || ''));
      title.appendChild(anchor);
    }
  });
  files.forEach(function (section) {
    var count = section.querySelectorAll('.sym').length;
    var head = section.querySelector('.file-head');
    if (!head) return;
    var span = doc.createElement('span');
    span.className = 'file-count';
    span.textContent = count + ' 个符号';
    head.appendChild(span);
  });
  groups.forEach(function (group) {
    var count = group.querySelectorAll('.nav a[data-name]').length;
    var title = group.querySelector('.nav-title');
    if (!title || count === 0) return;
    var span = doc.createElement('span');
    span.className = 'count';
    span.textContent = String(count);
    title.appendChild(span);
  });

  // Search.
  var noMatch = doc.createElement('div');
  noMatch.className = 'search-empty';
  noMatch.innerHTML = '<b>没有匹配的符号</b>换个关键词试试。';
  if (content) content.appendChild(noMatch);
  function filter() {
    if (!q) return;
    var query = q.value.trim().toLowerCase();
    var shown = 0;
    cards.forEach(function (card) {
      var text = ((card.getAttribute('data-name') || '') + ' ' + card.textContent).toLowerCase();
      var match = query === '' || text.indexOf(query) !== -1;
      card.classList.toggle('hidden', !match);
      if (match) shown++;
    });
    if (status) {
      status.textContent = query !== '' ? '找到 ' + shown + ' 个符号' : '共 ' + cards.length + ' 个符号';
    }
    files.forEach(function (section) {
      section.classList.toggle('hidden', !section.querySelector('.sym:not(.hidden)'));
    });
    links.forEach(function (link) {
      var name = (link.getAttribute('data-name') || '').toLowerCase();
      link.classList.toggle('hidden', query !== '' && name.indexOf(query) === -1);
    });
    groups.forEach(function (group) {
      group.classList.toggle('hidden', !group.querySelector('.nav a[data-name]:not(.hidden)'));
    });
    noMatch.style.display = shown === 0 ? 'block' : 'none';
  }
  if (q) {
    q.addEventListener('input', filter);
    q.addEventListener('keydown', function (ev) {
      if (ev.key !== 'Escape') return;
      q.value = '';
      filter();
      q.blur();
    });
  }

  // Highlight of the sidebar link of the card in view.
  var current = '';
  function highlight() {
    var offset = scrollTop();
    var line = offset + 120;
    var id = '';
    cards.forEach(function (card) {
      if (card.classList.contains('hidden')) return;
      if (card.getBoundingClientRect().top + offset <= line) id = card.id;
    });
    if (id === current) return;
    current = id;
    links.forEach(function (link) {
      var on = link.getAttribute('href') === '#' + id;
      link.classList.toggle('active', on);
      if (on) link.setAttribute('aria-current', 'location');
      else link.removeAttribute('aria-current');
    });
  }
  window.addEventListener('scroll', highlight, { passive: true });
  highlight();

  // Keyboard and links.
  doc.addEventListener('keydown', function (ev) {
    var focused = doc.activeElement;
    if (ev.key === '/') {
      if (!q || focused === q) return;
      if (focused && /^(INPUT|TEXTAREA|SELECT)$/.test(focused.tagName)) return;
      ev.preventDefault();
      q.focus();
      q.select();
    } else if (ev.key === 'Escape') {
      if (focused === q || !isNarrow() || body.classList.contains('目录收起')) return;
      setToc(false);
      if (tocButton) tocButton.focus();
    }
  });
  links.forEach(function (link) {
    link.addEventListener('click', function () { if (isNarrow()) setToc(false); });
  });

  // Back to top.
  var backTop = doc.createElement('button');
  backTop.type = 'button';
  backTop.className = 'backtop';
  backTop.textContent = '↑';
  backTop.title = '回到顶部';
  backTop.setAttribute('aria-label', '回到顶部');
  backTop.addEventListener('click', function () { window.scrollTo({ top: 0, behavior: 'smooth' }); });
  body.appendChild(backTop);
  window.addEventListener('scroll', function () {
    backTop.classList.toggle('show', scrollTop() > 620);
  }, { passive: true });
})();
)JS";
}  // namespace

// The script finds its elements by the ids q, 主题, 目录开关 and 搜索结果 and by classes such as sym,
// nav-group and file-head. It tests for most of these before use, so a renamed hook tends to
// switch a feature off silently instead of raising an error. In a narrow layout the directory
// starts closed, and once the reader has used its button a change of window width no longer closes
// it; a wide layout always opens it. A stored theme counts only if it is system, light or dark,
// and blocked storage is tolerated, leaving the choice for this visit only.
const std::string& 脚本文本() {
  // Built on the first call and shared by later ones; initialisation of a local static is
  // thread-safe. The constructor reads up to the first zero byte, so the script must not contain
  // one. The raw literal keeps backslashes and quotes as written and ends at the first )JS"
  // sequence, which the script therefore can't contain either. Its text begins with a line feed,
  // because the literal opens at the end of a line.
  static const std::string 文本(脚本);
  // The reference stays valid until the program's statics are destroyed. When changing the text,
  // keep its inner order: the lists are taken once at the start, so elements added later are not
  // in them, and syncToc and highlight run once at load to set the first state. The highlight
  // picks the last visible card whose top is at most 120 pixels below the window's upper edge:
  // with tops at -300, 80 and 500 the second card wins, and with none that high no link is marked.
  return 文本;
}

}  // namespace 文档生成
