// Cross-checks a generated package with readers nobody here wrote: every bitmap font through
// parse-bmfont-ascii, every property list through plist. Also checks what the game relies on
// beyond parsing: the manifest is complete, every letter of a language's texts exists in the
// fonts that language uses, the two policy fonts share their metrics, and the music loop is
// long enough and has no seam. Prints one line per problem and exits 1 if there was any.
// usage: node check.mjs RESOURCES_DIR MANIFEST
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import parseBmfont from "parse-bmfont-ascii";
import * as plist from "plist";

const problems = [];
const problem = (text) => problems.push(text);

// Which font folder each string table is drawn with (Russian devices read the English table
// with the Cyrillic fonts, which must then cover English too).
const TABLE_FONT_SETS = {
  en: ["fonts", "fonts/specialFonts"], de: ["fonts"], fr: ["fonts/pl"], it: ["fonts/pl"],
  pl: ["fonts/pl"], sp: ["fonts/pl"], tr: ["fonts/pl"],
};
const PLACEHOLDERS = ["<points>", "<link>"];
const MUSIC = "music/Tuvike 5.mp3";

function readManifest(file) {
  const files = [], frames = [];
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    if (line.startsWith("  frame ")) frames.push(line.trim().slice(6));
    else if (line.trim() && !line.startsWith("#")) files.push(line.trim());
  }
  return { files, frames };
}

function pngSize(file) {
  const header = fs.readFileSync(file).subarray(0, 24);
  if (header.toString("latin1", 1, 4) !== "PNG") throw new Error(`${file}: not a PNG`);
  return { width: header.readUInt32BE(16), height: header.readUInt32BE(20) };
}

function filesBelow(dir, ext) {
  return fs.readdirSync(dir, { recursive: true }).filter((f) => f.endsWith(ext)).sort();
}

function checkFont(root, name) {
  const font = parseBmfont(fs.readFileSync(path.join(root, name), "utf8"));
  const pagePath = path.join(path.dirname(path.join(root, name)), font.pages[0] || "");
  if (font.pages.length !== 1 || !fs.existsSync(pagePath)) return problem(`${name}: needs exactly one existing page, has ${font.pages}`);
  if (font.pages[0] !== path.basename(name, ".fnt") + ".png") problem(`${name}: page must be named after the font, is ${font.pages[0]}`);
  const page = pngSize(pagePath);
  if (page.width !== font.common.scaleW || page.height !== font.common.scaleH) problem(`${name}: page size differs from scaleW/scaleH`);
  for (const c of font.chars)
    if (c.x + c.width > page.width || c.y + c.height > page.height) problem(`${name}: char ${c.id} lies outside its page`);
  if (font.common.lineHeight < 58 || font.common.lineHeight > 70) problem(`${name}: line height ${font.common.lineHeight} is not about 64`);
  if (font.kernings.length === 0) problem(`${name}: has no kerning pairs`);
  return font;
}

function checkFonts(root) {
  const fonts = {};
  for (const name of filesBelow(root, ".fnt")) fonts[name] = checkFont(root, name);
  for (const set of ["fonts/pl", "fonts/specialFonts"]) {
    const pink = fonts[`${set}/panel_pink.fnt`], blue = fonts[`${set}/panel_blue.fnt`];
    if (!pink || !blue) continue;
    const metrics = (f) => JSON.stringify([f.chars.map((c) => [c.id, c.xadvance]), f.kernings, f.common.lineHeight]);
    if (metrics(pink) !== metrics(blue)) problem(`${set}: panel_pink and panel_blue differ in metrics, the policy text would not line up`);
  }
  console.log(`  ${Object.keys(fonts).length} bitmap fonts parsed by parse-bmfont-ascii`);
  return fonts;
}

function readPlist(root, name) {
  const value = plist.parse(fs.readFileSync(path.join(root, name), "utf8"));
  if (typeof value !== "object" || value === null || Array.isArray(value)) throw new Error(`${name}: not a dictionary`);
  return value;
}

function lettersOf(text) {
  return [...text.replace(/\\n/g, "")].filter((ch) => ch !== " ");
}

function checkTables(root, fonts) {
  const english = readPlist(root, "myStrings/MyStrings_en.plist");
  for (const [lang, sets] of Object.entries(TABLE_FONT_SETS)) {
    const name = `myStrings/MyStrings_${lang}.plist`;
    const table = readPlist(root, name);
    for (const key of Object.keys(english)) {
      if (typeof table[key] !== "string" || table[key] === "") { problem(`${name}: no text for ${key}`); continue; }
      for (const p of PLACEHOLDERS)
        if (english[key].includes(p) !== table[key].includes(p)) problem(`${name}: ${key} differs from English in ${p}`);
      for (const set of sets)
        for (const [fontName, font] of Object.entries(fonts).filter(([n]) => path.dirname(n) === set)) {
          const ids = new Set(font.chars.map((c) => c.id));
          for (const ch of lettersOf(table[key]))
            if (!ids.has(ch.codePointAt(0))) problem(`${fontName}: lacks "${ch}" used by ${name} ${key}`);
        }
    }
    const policy = table.AndroidPolicyString || "";
    const spans = policy.replace(/<(points|link)>/g, "").match(/<[^<>]+>/g) || [];
    if (spans.length !== 1) problem(`${name}: AndroidPolicyString needs one <link span>, has ${spans.length}`);
    for (const key of Object.keys(table)) if (!(key in english)) problem(`${name}: key ${key} is not in English`);
  }
  console.log(`  ${Object.keys(TABLE_FONT_SETS).length} string tables parsed by plist, ${Object.keys(english).length} keys each`);
}

function checkSheet(root, frames) {
  const sheet = readPlist(root, "bubbles/balls.plist");
  const names = Object.keys(sheet.frames || {}).sort();
  if (JSON.stringify(names) !== JSON.stringify([...frames].sort())) problem(`bubbles/balls.plist: frames ${names} are not the manifest's ${frames}`);
  if (sheet.metadata?.format !== 2) problem("bubbles/balls.plist: metadata format is not 2");
  const texture = path.join(root, "bubbles", sheet.metadata?.textureFileName || "");
  if (!fs.existsSync(texture)) problem(`bubbles/balls.plist: texture ${texture} does not exist`);
  for (const [name, frame] of Object.entries(sheet.frames || {}))
    if (frame.rotated !== false) problem(`bubbles/balls.plist: ${name} is rotated`);
  readPlist(root, "config/settings.plist");
  console.log(`  sprite sheet and settings parsed by plist, ${names.length} frames`);
}

// Decodes the loop with lame and compares the step from its last sample to its first with the
// steps inside it: a seam would stand out as a jump far larger than the music itself makes.
function checkMusic(root) {
  const wav = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "tuvik-check-")), "music.wav");
  execFileSync("lame", ["--quiet", "--decode", path.join(root, MUSIC), wav]);
  const data = fs.readFileSync(wav);
  fs.rmSync(path.dirname(wav), { recursive: true });
  const rate = data.readUInt32LE(24), channels = data.readUInt16LE(22);
  const dataAt = data.indexOf("data") + 8;
  const frames = (data.length - dataAt) / 2 / channels;
  const sample = (i) => data.readInt16LE(dataAt + i * 2 * channels);
  if (rate !== 44100) problem(`${MUSIC}: sample rate ${rate}, not 44100`);
  if (frames / rate < 60) problem(`${MUSIC}: only ${(frames / rate).toFixed(1)} s long`);
  let largest = 0;
  for (let i = 1; i < frames; i++) largest = Math.max(largest, Math.abs(sample(i) - sample(i - 1)));
  const seam = Math.abs(sample(0) - sample(frames - 1));
  if (seam > largest) problem(`${MUSIC}: the loop jumps by ${seam} where it wraps (largest step inside: ${largest})`);
  console.log(`  ${MUSIC}: ${(frames / rate).toFixed(2)} s at ${rate} Hz, step at the wrap ${seam} (largest inside ${largest})`);
}

function main([root, manifestFile]) {
  if (!manifestFile) throw new Error("usage: node check.mjs RESOURCES_DIR MANIFEST");
  const manifest = readManifest(manifestFile);
  for (const file of manifest.files) if (!fs.existsSync(path.join(root, file))) problem(`missing ${file}`);
  const fonts = checkFonts(root);
  for (const name of filesBelow(root, ".plist")) readPlist(root, name);
  checkTables(root, fonts);
  checkSheet(root, manifest.frames);
  checkMusic(root);
  for (const p of problems) console.error(`check: ${p}`);
  if (problems.length) process.exit(1);
  console.log(`  ${manifest.files.length} manifest files present; no problems`);
}

try {
  main(process.argv.slice(2));
} catch (e) {
  console.error(`check: ${e.message}`);
  process.exit(1);
}
