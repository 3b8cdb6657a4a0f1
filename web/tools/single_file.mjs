// Orvane in the browser: the page made into one HTML file that opens from disk (file://),
// with no server and no network: its style sheets and its ES modules inlined, the modules
// joined into one module script in the order they import each other.
//
// USAGE
//   node web/tools/single_file.mjs PAGE.html OUT.html [NAME=FILE ...]
//     PAGE.html   the page (web/index.html); its <link rel="stylesheet" href> and
//                 <script type="module" src> files are read beside it
//     NAME=FILE   an imported file taken from elsewhere: orvane-core.js=build/.../core.js
//                 (the WebAssembly module built with its binary and bitmaps inside)
// Each module runs inside its own async function, so its names stay its own and top-level
// await still works; what it exports is what that function returns. The imports the page's
// modules use are understood: default, named (with "as") and namespace imports of relative
// files, and export of functions, classes, single const/let/var names, lists and default.
// Anything else (dynamic import(), re-exports) stops the build with a message naming it.
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

function fail(message) {
  console.error(`single_file: ${message}`);
  process.exit(2);
}

const [page_path, out_path, ...replacements] = process.argv.slice(2);
if (!page_path || !out_path) fail("usage: node web/tools/single_file.mjs PAGE.html OUT.html [NAME=FILE ...]");
const page_dir = path.dirname(path.resolve(page_path));
const replaced = new Map();
for (const r of replacements) {
  const eq = r.indexOf("=");
  if (eq <= 0) fail(`'${r}' is not NAME=FILE`);
  replaced.set(path.resolve(page_dir, r.slice(0, eq)), path.resolve(r.slice(eq + 1)));
}

function read(file) {
  try {
    return readFileSync(replaced.get(file) ?? file, "utf8");
  } catch (e) {
    fail(`cannot read ${replaced.get(file) ?? file}: ${e.message}`);
  }
}

const import_re = /^[ \t]*import\s+([^;"']*?)\s*from\s*["']([^"']+)["'];?[ \t]*$/gm;
const bare_import_re = /^[ \t]*import\s*["']([^"']+)["'];?[ \t]*$/gm;
const export_decl_re = /^([ \t]*)export\s+(default\s+)?((?:async\s+)?function\*?|class|const|let|var)\s+([A-Za-z_$][\w$]*)/gm;
const export_list_re = /^[ \t]*export\s*\{([^}]*)\}\s*;?[ \t]*$/gm;
const export_default_re = /^[ \t]*export\s+default\s+([A-Za-z_$][\w$]*)\s*;?[ \t]*$/gm;

// The bindings of an import clause: "x", "{ a, b as c }", "* as ns", "x, { a }".
function bindings(clause, from, file) {
  const out = [];
  let rest = clause.trim();
  const ns = rest.match(/^\*\s+as\s+([A-Za-z_$][\w$]*)$/);
  if (ns) return [`const ${ns[1]} = ${from};`];
  const def = rest.match(/^([A-Za-z_$][\w$]*)\s*(,|$)/);
  if (def) {
    out.push(`const ${def[1]} = ${from}.default;`);
    rest = rest.slice(def[0].length).trim();
  }
  if (rest) {
    const named = rest.match(/^\{([^}]*)\}$/);
    if (!named) fail(`${file}: cannot inline the import '${clause}'`);
    const parts = named[1]
      .split(",")
      .map((p) => p.trim())
      .filter(Boolean)
      .map((p) => {
        const m = p.match(/^([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?$/);
        if (!m) fail(`${file}: cannot inline the import name '${p}'`);
        return m[2] ? `${m[1]}: ${m[2]}` : m[1];
      });
    out.push(`const { ${parts.join(", ")} } = ${from};`);
  }
  return out;
}

const modules = new Map(); // absolute file -> {name, code}
const visiting = new Set();

// Inlines `file` and, first, every module it imports; returns its wrapper's name.
function inline(file) {
  if (modules.has(file)) return modules.get(file).name;
  if (visiting.has(file)) fail(`${file}: modules import each other in a circle`);
  visiting.add(file);
  const where = path.relative(page_dir, file);
  let code = read(file);
  if (/\bimport\s*\(/.test(code.replace(/\/\/.*$/gm, ""))) fail(`${where}: dynamic import() cannot be inlined`);
  if (/^[ \t]*export\s+\*/m.test(code) || /^[ \t]*export\s*\{[^}]*\}\s*from/m.test(code))
    fail(`${where}: re-exports cannot be inlined`);
  code = code.replace(import_re, (_, clause, specifier) => {
    if (!specifier.startsWith(".")) fail(`${where}: '${specifier}' is not a file beside the page`);
    const from = inline(path.resolve(path.dirname(file), specifier));
    return bindings(clause, from, where).join(" ");
  });
  code = code.replace(bare_import_re, (_, specifier) => {
    inline(path.resolve(path.dirname(file), specifier));
    return "";
  });
  if (/^[ \t]*import[\s{*"']/m.test(code)) fail(`${where}: an import that cannot be inlined is left (one statement a line, nothing after it)`);
  const exported = [];
  code = code.replace(export_list_re, (_, list) => {
    for (const p of list.split(",").map((s) => s.trim()).filter(Boolean)) {
      const m = p.match(/^([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?$/);
      if (!m) fail(`${where}: cannot inline the export '${p}'`);
      exported.push([m[2] ?? m[1], m[1]]);
    }
    return "";
  });
  code = code.replace(export_default_re, (_, name) => {
    exported.push(["default", name]);
    return "";
  });
  code = code.replace(export_decl_re, (_, indent, def, kind, name) => {
    exported.push([def ? "default" : name, name]);
    return `${indent}${kind} ${name}`;
  });
  if (/^[ \t]*export\b/m.test(code)) fail(`${where}: an export that cannot be inlined is left`);
  const name = `__orvane_module_${modules.size}`;
  const returned = exported.map(([as, local]) => (as === local ? local : `${JSON.stringify(as)}: ${local}`));
  const wrapped =
    `// ---- ${where.replaceAll("\\", "/")} ----\n` +
    `const ${name} = await (async () => {\n${code}\nreturn { ${returned.join(", ")} };\n})();\n`;
  visiting.delete(file);
  modules.set(file, { name, code: wrapped });
  return name;
}

// Text put inside a <script> or <style> element: nothing in it may end the element early.
function element_text(text, tag, where) {
  if (text.includes("<!--")) fail(`${where}: '<!--' cannot stand inside an inline <${tag}>`);
  return text.replace(new RegExp(`</(${tag})`, "gi"), "<\\/$1");
}

let html = read(path.resolve(page_path));
html = html.replace(/<link\s+rel="stylesheet"\s+href="([^"]+)"\s*\/?>/g, (_, href) => {
  const css = read(path.resolve(page_dir, href));
  if (/url\(|@import/.test(css)) fail(`${href}: a style sheet that loads files cannot be inlined`);
  return `<style>\n${element_text(css, "style", href)}</style>`;
});
html = html.replace(/<script\s+type="module"\s+src="([^"]+)"\s*><\/script>/g, (_, src) => {
  const entry = path.resolve(page_dir, src);
  modules.clear();
  inline(entry);
  const code = [...modules.values()].map((m) => m.code).join("\n");
  return `<script type="module">\n${element_text(code, "script", src)}</script>`;
});
if (/<script[^>]*\ssrc=|<link[^>]*\shref="(?!data:)/.test(html)) fail("the page still loads a file");
writeFileSync(out_path, html);
