// Orvane in the browser: folder intake, the panel folder a designer picks or drops (or the example's) read into [{name, bytes}].
//
// USAGE
//   const files = await folderFiles(input.files)        // a folder picked: names inside it
//   const files = await droppedFiles(event.dataTransfer) // a drop, folders read through
//   const found = panelFolder(files, "C172")            // {files, folder: "C172/panel"} | null
//   const files = await unpackFolder(example_folder)    // the example embedded in the page
//   const files = await handleFiles(directoryHandle)    // a folder granted through the File
//                                                       // System Access API: each file with
//                                                       // its handle and its folder's
//   panel_cfg_re.test(name)                             // a folder's panel.cfg, in any case
//   const some = namedModules(files, bytes)             // a Gauges folder's files a panel names
import { fromBase64 } from "./orvane.js";

export const panel_cfg_re = /^panel\.cfg$/i;

// Files dropped on the page or picked as a folder, as [{name, bytes}] with names inside
// the folder: the folder's own name is taken off the front.
export async function folderFiles(fileList) {
  const files = [];
  for (const f of fileList) {
    const rel = f.webkitRelativePath || f.relativePath || f.name;
    const parts = rel.split("/").filter(Boolean);
    const name = parts.length > 1 ? parts.slice(1).join("/") : parts[0];
    files.push({ name, bytes: new Uint8Array(await f.arrayBuffer()) });
  }
  return files;
}

// The files of a drop, folders read through (a folder dropped, or its files).
export async function droppedFiles(dataTransfer) {
  const entries = [...dataTransfer.items].map((i) => i.webkitGetAsEntry?.()).filter(Boolean);
  if (entries.length === 0) return folderFiles(dataTransfer.files);
  const out = [];
  const file_of = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
  const read_all = (dir) =>
    new Promise((resolve, reject) => {
      const reader = dir.createReader();
      const all = [];
      const next = () =>
        reader.readEntries((batch) => {
          if (batch.length === 0) resolve(all);
          else {
            all.push(...batch);
            next();
          }
        }, reject);
      next();
    });
  const walk = async (entry, prefix) => {
    if (entry.isFile) {
      const f = await file_of(entry);
      out.push({ name: prefix + entry.name, bytes: new Uint8Array(await f.arrayBuffer()) });
    } else if (entry.isDirectory) {
      for (const e of await read_all(entry)) await walk(e, prefix + entry.name + "/");
    }
  };
  // One folder dropped: its insides are the panel folder.
  if (entries.length === 1 && entries[0].isDirectory) {
    for (const e of await read_all(entries[0])) await walk(e, "");
  } else {
    for (const e of entries) await walk(e, "");
  }
  return out;
}

// The panel folder among a picked or dropped folder's files: the folder itself when it
// holds a panel.cfg, else (an aircraft's folder picked) its panel/ folder, else the one
// folder in it that holds a panel.cfg. {files, folder}: the panel folder's files named
// inside it, and the folder as the designer knows it ("C172/panel"); null when none has one.
export function panelFolder(files, name) {
  if (files.some((f) => panel_cfg_re.test(f.name))) return { files, folder: name };
  const holders = [...new Set(files.filter((f) => /^[^/]+\/panel\.cfg$/i.test(f.name)).map((f) => f.name.split("/")[0]))];
  const sub = holders.find((d) => d.toLowerCase() === "panel") ?? (holders.length === 1 ? holders[0] : null);
  if (sub === null) return null;
  const inside = files.filter((f) => f.name.startsWith(`${sub}/`)).map((f) => ({ ...f, name: f.name.slice(sub.length + 1) }));
  return { files: inside, folder: `${name}/${sub}` };
}

// The modules a panel.cfg's gauge lines name ("Cessna" of gauge03=Cessna!Clock, ...), in
// lower case.
export function modulesNamed(bytes) {
  const text = new TextDecoder("latin1").decode(bytes);
  const out = new Set();
  for (const m of text.matchAll(/^[ \t]*gauge\d+[ \t]*=[ \t]*([^!,\r\n]+?)[ \t]*!/gim)) out.add(m[1].toLowerCase());
  return out;
}

// The files of a Gauges folder that the panel `bytes` names: NAME.gau, .dll, .cab, or the
// files of a folder NAME, for each module NAME its gauge lines give. A Gauges folder holds
// hundreds of modules; only these are read.
export function namedModules(files, bytes) {
  const named = modulesNamed(bytes);
  return files.filter((f) => {
    const parts = f.name.split("/");
    const top = parts[0].toLowerCase();
    if (parts.length > 1) return named.has(top);
    const m = /^(.*)\.(gau|dll|cab)$/i.exec(top);
    return m !== null && named.has(m[1]);
  });
}

// The example folder embedded in the page (example-panel.js), unpacked.
export async function unpackFolder(folder) {
  const files = [];
  for (const f of folder.files) {
    const stream = new Blob([fromBase64(f.gzip)]).stream().pipeThrough(new DecompressionStream("gzip"));
    files.push({ name: f.name, bytes: new Uint8Array(await new Response(stream).arrayBuffer()) });
  }
  return files;
}

// The files of a folder granted through the File System Access API (showDirectoryPicker),
// read through, as [{name, bytes, handle, folder, modified}] with names inside it: each file
// with its own handle, the handle of the folder it stands in and when it was last changed,
// so a save can write it where it is.
export async function handleFiles(dir) {
  const out = [];
  const walk = async (folder, prefix) => {
    for await (const entry of folder.values()) {
      if (entry.kind === "file") {
        const f = await entry.getFile();
        out.push({ name: prefix + entry.name, bytes: new Uint8Array(await f.arrayBuffer()), handle: entry, folder, modified: f.lastModified });
      } else if (entry.kind === "directory") {
        await walk(entry, `${prefix}${entry.name}/`);
      }
    }
  };
  await walk(dir, "");
  return out;
}
