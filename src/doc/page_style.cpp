// The page's stylesheet: light and dark themes, the three layouts and the
// look of every component.
#include "doc/doc.h"

namespace 文档生成 {
namespace {
constexpr const char* 样式 = R"CSS(
:root{--bg:#f5f8fc;--panel:#ffffff;--panel2:#f0f4fa;--line:#dde6f1;--line2:#cbd8e8;--ink:#0f1b2d;--muted:#5f7089;--weak:#8798ad;--brand:#0d9488;--brand-deep:#0f766e;--brand2:#2563eb;--brand-soft:rgba(13,148,136,.09);--code:#0a1422;--code-ink:#d8e6f7;--chip:#eef3f9;--danger:#b91c1c;--shadow:0 1px 2px rgba(15,27,45,.04),0 10px 30px rgba(15,27,45,.05);--shadow-lift:0 16px 44px rgba(15,27,45,.12);--mono:ui-monospace,SFMono-Regular,'Cascadia Code',Consolas,'Liberation Mono',monospace;color-scheme:light}
@media (prefers-color-scheme:dark){:root:not([data-theme="light"]){--bg:#070d18;--panel:#0d1626;--panel2:#121f33;--line:#1d2c44;--line2:#2a3d59;--ink:#e5eefb;--muted:#93a7c2;--weak:#6d819c;--brand:#2dd4bf;--brand-deep:#5eead4;--brand2:#60a5fa;--brand-soft:rgba(45,212,191,.10);--code:#050a13;--chip:#121f33;--danger:#fca5a5;--shadow:0 1px 2px rgba(0,0,0,.35),0 10px 30px rgba(0,0,0,.22);--shadow-lift:0 18px 54px rgba(0,0,0,.55);color-scheme:dark}}
:root[data-theme="dark"]{--bg:#070d18;--panel:#0d1626;--panel2:#121f33;--line:#1d2c44;--line2:#2a3d59;--ink:#e5eefb;--muted:#93a7c2;--weak:#6d819c;--brand:#2dd4bf;--brand-deep:#5eead4;--brand2:#60a5fa;--brand-soft:rgba(45,212,191,.10);--code:#050a13;--chip:#121f33;--danger:#fca5a5;--shadow:0 1px 2px rgba(0,0,0,.35),0 10px 30px rgba(0,0,0,.22);--shadow-lift:0 18px 54px rgba(0,0,0,.55);color-scheme:dark}
:root[data-theme="light"]{color-scheme:light}
*,*::before,*::after{box-sizing:border-box}
html{scroll-behavior:smooth;background:var(--bg)}
@media (prefers-reduced-motion:reduce){html{scroll-behavior:auto}*,*::before,*::after{animation-duration:.001ms!important;transition-duration:.001ms!important}}
body{margin:0;min-height:100vh;background:var(--bg);color:var(--ink);font:16px/1.7 -apple-system,BlinkMacSystemFont,'Segoe UI','PingFang SC','Hiragino Sans GB','Microsoft YaHei',sans-serif;-webkit-font-smoothing:antialiased;-moz-osx-font-smoothing:grayscale;text-rendering:optimizeLegibility}
body::before{content:"";position:fixed;inset:0;z-index:-1;pointer-events:none;background:radial-gradient(820px 420px at 8% -10%,var(--brand-soft),transparent 62%),radial-gradient(700px 400px at 96% 0%,rgba(37,99,235,.07),transparent 60%)}
a{color:var(--brand-deep);text-decoration:none}
a:hover{text-decoration:underline}
::selection{background:var(--brand);color:#fff}
:focus-visible{outline:2px solid var(--brand);outline-offset:2px;border-radius:6px}
.wrap{max-width:1280px;margin:0 auto;padding:0 24px}
.hidden{display:none!important}
.sr-only{position:absolute;width:1px;height:1px;padding:0;margin:-1px;overflow:hidden;clip:rect(0,0,0,0);white-space:nowrap;border:0}
.skip{position:absolute;left:16px;top:-60px;z-index:100;padding:9px 15px;border-radius:0 0 10px 10px;background:var(--brand);color:#fff;font-size:13.5px;transition:top .16s}
.skip:focus{top:0;color:#fff;text-decoration:none}
.top{position:sticky;top:0;z-index:30;background:color-mix(in srgb,var(--bg) 84%,transparent);-webkit-backdrop-filter:blur(18px) saturate(1.2);backdrop-filter:blur(18px) saturate(1.2);border-bottom:1px solid var(--line)}
.top .wrap{display:flex;align-items:center;gap:14px;min-height:62px}
.brand{display:flex;align-items:center;gap:10px;font-weight:700;font-size:17px;white-space:nowrap;color:var(--ink)}
.logo{width:32px;height:32px;border-radius:10px;display:grid;place-items:center;color:#fff;font:800 17px var(--mono);background:linear-gradient(135deg,var(--brand),var(--brand2));box-shadow:0 7px 18px rgba(13,148,136,.22)}
.brand-title{letter-spacing:-.01em}
.brand-sub{color:var(--muted);font-size:12.5px;font-weight:500;padding-left:10px;border-left:1px solid var(--line)}
.sub{color:var(--weak);font-size:12px;font-family:var(--mono);white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.head-tools{display:flex;align-items:center;gap:8px;margin-left:auto;flex:1;max-width:560px;justify-content:flex-end}
.search{position:relative;flex:1;max-width:360px}
.search::before{content:"⌕";position:absolute;left:12px;top:7px;color:var(--weak);font-size:17px;pointer-events:none}
.search input{width:100%;padding:9px 12px 9px 36px;border:1px solid var(--line);border-radius:10px;background:color-mix(in srgb,var(--panel) 82%,transparent);color:var(--ink);outline:none;font:inherit;font-size:13.5px;transition:border-color .18s,box-shadow .18s,background .18s}
.search input::placeholder{color:var(--weak)}
.search input:focus{border-color:var(--brand);box-shadow:0 0 0 3px var(--brand-soft);background:var(--panel)}
.tool-button{flex:none;display:inline-flex;align-items:center;justify-content:center;gap:6px;height:38px;min-width:38px;padding:0 11px;border:1px solid var(--line);border-radius:10px;color:var(--muted);font:inherit;font-size:12.5px;background:color-mix(in srgb,var(--panel) 82%,transparent);cursor:pointer;transition:color .16s,border-color .16s,background .16s}
.tool-button:hover{color:var(--brand-deep);border-color:var(--brand);background:var(--panel)}
.tool-button[aria-expanded="true"]{color:var(--brand-deep);border-color:var(--brand);background:var(--brand-soft)}
.toc-toggle{display:none}
.shell{display:grid;grid-template-columns:282px minmax(0,1fr);gap:34px;padding:30px 0 72px}
.sidebar{position:sticky;top:88px;align-self:start;max-height:calc(100vh - 112px);overflow:auto;padding:2px 6px 2px 0}
.sidebar::-webkit-scrollbar{width:6px}
.sidebar::-webkit-scrollbar-thumb{background:var(--line2);border-radius:9px}
.nav-group{margin:0 0 20px}
.nav-title{display:flex;align-items:center;justify-content:space-between;gap:8px;margin:0 0 7px;padding:0 10px;color:var(--weak);font-size:10.5px;font-weight:700;letter-spacing:.12em;text-transform:uppercase}
.nav-title .count{font-family:var(--mono);font-weight:500;letter-spacing:0;color:var(--weak)}
.nav{display:flex;flex-direction:column;gap:1px}
.nav a{display:flex;align-items:center;gap:9px;padding:7px 10px;border-left:2px solid transparent;border-radius:0 8px 8px 0;color:var(--ink);font-size:13.5px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis;transition:background .16s,color .16s,border-color .16s}
.nav a:hover{background:var(--panel2);text-decoration:none}
.nav a.active{background:var(--brand-soft);border-left-color:var(--brand);color:var(--brand-deep);font-weight:600}
.nav a.active .k{color:var(--brand-deep)}
.nav .k{flex:0 0 38px;width:38px;color:var(--weak);font:10px var(--mono);letter-spacing:.02em;overflow:hidden;text-overflow:ellipsis}
.content{min-width:0}
.file{margin:0 0 38px;scroll-margin-top:88px}
.file-head{position:relative;overflow:hidden;padding:24px 26px;margin:0 0 18px;border:1px solid var(--line);border-radius:16px;background:linear-gradient(135deg,rgba(13,148,136,.12),rgba(37,99,235,.08));box-shadow:var(--shadow)}
.file-head::after{content:"";position:absolute;right:-80px;top:-110px;width:300px;height:300px;border-radius:50%;background:radial-gradient(circle,var(--brand-soft),transparent 66%);pointer-events:none}
.file-head h1,.file-head h2{margin:0;font-size:clamp(1.45rem,2.4vw,1.95rem);line-height:1.2;letter-spacing:-.025em}
.file-head .path{margin-top:7px;color:var(--muted);font:12px var(--mono);word-break:break-all}
.file-head .file-count{display:inline-block;margin-top:12px;padding:2px 10px;border-radius:999px;color:var(--brand-deep);background:var(--brand-soft);border:1px solid color-mix(in srgb,var(--brand) 24%,var(--line));font:10.5px var(--mono)}
.module-doc{background:linear-gradient(160deg,var(--brand-soft),color-mix(in srgb,var(--panel) 88%,transparent));border-left:3px solid var(--brand)}
.empty{color:var(--muted);text-align:center;padding:48px 0}
.card{position:relative;margin:14px 0;padding:20px 22px;background:color-mix(in srgb,var(--panel) 96%,transparent);border:1px solid var(--line);border-radius:14px;box-shadow:var(--shadow)}
.card.sym{padding-left:24px;transition:border-color .18s,box-shadow .18s,transform .18s}
.card.sym:hover{border-color:color-mix(in srgb,var(--brand) 30%,var(--line));box-shadow:var(--shadow-lift);transform:translateY(-1px)}
.card.sym::before{content:"";position:absolute;left:0;top:17px;bottom:17px;width:3px;border-radius:0 3px 3px 0;background:var(--brand)}
.card.sym[data-kind="类"]::before{background:#2563eb}
.card.sym[data-kind="结构体"]::before{background:#7c3aed}
.card.sym[data-kind="接口"]::before{background:#d97706}
.card.sym[data-kind="方法"]::before{background:#db2777}
.card.sym[data-kind="初始化"]::before{background:#059669}
.card h3{margin:0 0 10px;font-size:17px;line-height:1.35;display:flex;align-items:center;gap:9px;flex-wrap:wrap;scroll-margin-top:88px}
.anchor{display:inline-flex;align-items:center;justify-content:center;min-width:24px;min-height:24px;margin-left:2px;border-radius:6px;color:var(--weak);font:15px var(--mono);opacity:0;transition:opacity .16s,color .16s}
.card:hover .anchor,.anchor:focus-visible{opacity:1}
@media (hover:none){.anchor{opacity:.55}}
.anchor:hover{color:var(--brand-deep);text-decoration:none}
.where{color:var(--muted);font-size:12px;margin:-3px 0 9px}
.card p{margin:8px 0;line-height:1.78}
.muted{color:var(--muted)}
.meta{display:flex;gap:7px;flex-wrap:wrap;margin:8px 0 4px}
.chip{padding:2px 9px;border-radius:999px;border:1px solid var(--line);background:var(--chip);color:var(--muted);font:11px var(--mono)}
.chip.dep{color:var(--danger);border-color:color-mix(in srgb,var(--danger) 30%,var(--line));background:color-mix(in srgb,var(--danger) 7%,transparent)}
.badge{display:inline-flex;align-items:center;height:21px;padding:0 8px;border-radius:999px;font-size:10.5px;font-weight:700;letter-spacing:.03em;background:var(--brand-soft);color:var(--brand-deep);border:1px solid color-mix(in srgb,var(--brand) 22%,var(--line));white-space:nowrap}
.badge.cls{background:rgba(37,99,235,.10);color:#1d4ed8;border-color:rgba(37,99,235,.22)}
.badge.struct{background:rgba(124,58,237,.10);color:#6d28d9;border-color:rgba(124,58,237,.22)}
.badge.iface{background:rgba(217,119,6,.11);color:#b45309;border-color:rgba(217,119,6,.24)}
.badge.method{background:rgba(219,39,119,.10);color:#be185d;border-color:rgba(219,39,119,.22)}
.badge.init{background:rgba(5,150,105,.10);color:#047857;border-color:rgba(5,150,105,.22)}
@media (prefers-color-scheme:dark){:root:not([data-theme="light"]) .badge.cls{color:#93c5fd}:root:not([data-theme="light"]) .badge.struct{color:#c4b5fd}:root:not([data-theme="light"]) .badge.iface{color:#fcd34d}:root:not([data-theme="light"]) .badge.method{color:#f9a8d4}:root:not([data-theme="light"]) .badge.init{color:#6ee7b7}}
:root[data-theme="dark"] .badge.cls{color:#93c5fd}
:root[data-theme="dark"] .badge.struct{color:#c4b5fd}
:root[data-theme="dark"] .badge.iface{color:#fcd34d}
:root[data-theme="dark"] .badge.method{color:#f9a8d4}
:root[data-theme="dark"] .badge.init{color:#6ee7b7}
.sig{position:relative;margin:11px 0 14px;padding:13px 62px 13px 14px;border-radius:10px;background:var(--code);color:var(--code-ink);border:1px solid rgba(255,255,255,.07);box-shadow:inset 0 1px 0 rgba(255,255,255,.04);overflow:auto;white-space:pre}
.sig code{font:13px/1.6 var(--mono)}
pre.example{position:relative;margin:12px 0 0;padding:34px 16px 14px;border-radius:10px;background:var(--code);color:var(--code-ink);border:1px solid rgba(255,255,255,.07);overflow:auto;font-size:12.5px;line-height:1.65}
pre.example code{font-family:var(--mono)}
pre.example::before{content:"示例";position:absolute;left:13px;top:8px;color:#7f95b3;font-size:9.5px;letter-spacing:.12em;text-transform:uppercase}
.params-wrap{overflow:auto;margin:12px 0 4px;border:1px solid var(--line);border-radius:10px}
table{width:100%;border-collapse:collapse;font-size:13px}
th,td{text-align:left;padding:8px 11px;border-bottom:1px solid var(--line);vertical-align:top}
tr:last-child td{border-bottom:0}
th{color:var(--weak);font-weight:600;font-size:10.5px;letter-spacing:.08em;text-transform:uppercase;background:var(--panel2)}
td code{font:12px var(--mono);color:var(--brand-deep);white-space:nowrap}
.ret{display:flex;gap:8px;align-items:baseline;margin:10px 0 4px;padding:8px 11px;border:1px solid var(--line);border-radius:9px;background:var(--panel2);font-size:13.5px}
.ret b{flex-shrink:0;color:var(--brand-deep);font-size:10.5px;letter-spacing:.08em;text-transform:uppercase}
.search-empty{display:none;margin:22px 0;padding:28px;text-align:center;color:var(--muted);border:1px dashed var(--line2);border-radius:14px;background:color-mix(in srgb,var(--panel) 60%,transparent)}
.search-empty b{display:block;color:var(--ink);margin-bottom:3px}
.copy{position:absolute;top:7px;right:7px;padding:4px 9px;border-radius:6px;border:1px solid rgba(255,255,255,.18);background:rgba(255,255,255,.08);color:#e8f3ff;font:inherit;font-size:10.5px;cursor:pointer;transition:background .16s,border-color .16s}
.copy:hover{background:var(--brand);border-color:var(--brand);color:#fff}
.backtop{position:fixed;right:22px;bottom:22px;z-index:40;display:none;width:40px;height:40px;border:1px solid var(--line);border-radius:12px;background:var(--panel);color:var(--muted);font-size:18px;cursor:pointer;box-shadow:var(--shadow);transition:color .16s,border-color .16s,transform .16s}
.backtop.show{display:block}
.backtop:hover{color:var(--brand-deep);border-color:var(--brand);transform:translateY(-2px)}
.foot{margin-top:8px;padding:24px 0 34px;border-top:1px solid var(--line);color:var(--weak);font:11.5px var(--mono);text-align:center}
body.布局桌面 .shell{grid-template-columns:310px minmax(0,1fr)}
body.布局移动{font-size:16.5px}
body.布局移动 .shell{display:block;padding-top:20px}
body.布局移动 .sidebar{position:static;max-height:none;overflow:visible;margin:0 0 20px;padding:14px;border:1px solid var(--line);border-radius:14px;background:color-mix(in srgb,var(--panel) 80%,transparent)}
body.布局移动 .toc-toggle{display:inline-flex}
body.布局移动 .head-tools{margin-left:0;max-width:none;width:100%}
body.布局移动 .search{max-width:none;width:100%}
body.布局移动 .top .wrap{flex-wrap:wrap;padding:10px 16px;min-height:0}
body.布局移动 .nav{flex-direction:row;flex-wrap:wrap;gap:6px}
body.布局移动 .nav a{background:var(--panel);border:1px solid var(--line);border-radius:999px;padding:5px 11px;max-width:100%}
body.布局移动 .nav a.active{border-color:var(--brand);background:var(--brand-soft)}
body.布局移动 .nav-title,body.布局移动 .sub{display:none}
@media (max-width:940px){
body.布局自动 .shell{display:block;padding-top:20px}
body.布局自动 .sidebar{position:static;max-height:none;overflow:visible;margin:0 0 20px;padding:14px;border:1px solid var(--line);border-radius:14px;background:color-mix(in srgb,var(--panel) 80%,transparent)}
body.布局自动 .toc-toggle{display:inline-flex}
body.布局自动 .head-tools{margin-left:0;max-width:none;width:100%}
body.布局自动 .search{max-width:none;width:100%}
body.布局自动 .top .wrap{flex-wrap:wrap;padding:10px 16px;min-height:0}
body.布局自动 .nav{flex-direction:row;flex-wrap:wrap;gap:6px}
body.布局自动 .nav a{background:var(--panel);border:1px solid var(--line);border-radius:999px;padding:5px 11px;max-width:100%}
body.布局自动 .nav a.active{border-color:var(--brand);background:var(--brand-soft)}
body.布局自动 .nav-title,body.布局自动 .sub{display:none}
}
body.目录收起 .sidebar{display:none}
@media (max-width:620px){
.wrap{padding:0 16px}
.top .wrap{gap:10px}
.brand-sub{display:none}
.head-tools{gap:6px}
.tool-button{height:36px;padding:0 9px;font-size:12px}
.shell{padding:18px 0 50px}
.file-head{padding:18px;border-radius:13px}
.card{padding:16px;border-radius:12px}
.card.sym{padding-left:19px}
.card h3{font-size:16px}
.sig{font-size:12px;padding-right:14px;display:flex;flex-direction:column-reverse}
.sig .copy{position:static;align-self:flex-end;margin:0 0 8px;min-height:28px}
.backtop{right:14px;bottom:14px}
}
)CSS";
}  // namespace

const std::string& 样式文本() {
  static const std::string 文本(样式);
  return 文本;
}

}  // namespace 文档生成
