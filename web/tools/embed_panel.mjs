// Orvane in the browser: a panel folder made into a script the page imports, so the page
// opens with the example panel from disk with no server: every file of the folder gzipped
// and in base64.
//
// USAGE
//   node web/tools/embed_panel.mjs FOLDER OUT.js
//   OUT.js: export const example_folder = {name, files: [{name, gzip}, ...]}
//   (files in name order; the page unpacks them with DecompressionStream("gzip"))
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [folder, out] = process.argv.slice(2);
if (!folder || !out) {
  console.error("embed_panel: usage: node web/tools/embed_panel.mjs FOLDER OUT.js");
  process.exit(2);
}
const files = readdirSync(folder)
  .filter((name) => statSync(path.join(folder, name)).isFile())
  .sort()
  .map((name) => ({
    name,
    // mtime 0 and no name in the gzip header: the same folder gives the same script.
    gzip: zlib.gzipSync(readFileSync(path.join(folder, name)), { level: 9 }).toString("base64"),
  }));
const doc = { name: path.basename(path.resolve(folder)), files };
writeFileSync(out, `// Made by web/tools/embed_panel.mjs from ${doc.name}/.\nexport const example_folder = ${JSON.stringify(doc)};\n`);
