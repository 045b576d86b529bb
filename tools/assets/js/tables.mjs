// Writes the string tables and the settings as XML property lists (dictionaries of strings),
// keeping the order of the source files so the output is reproducible.
// usage: node tables.mjs STRINGS_DIR SETTINGS_FILE OUT_RESOURCES_DIR
import fs from "node:fs";
import path from "node:path";

const LANGUAGES = ["en", "de", "fr", "it", "pl", "sp", "tr"];

// Reads "Key = text" lines; "#" starts a comment line. Throws with file and line on bad input.
function readKeyValues(file) {
  const entries = new Map();
  fs.readFileSync(file, "utf8").split("\n").forEach((line, i) => {
    if (line.trim() === "" || line.startsWith("#")) return;
    const at = line.indexOf(" = ");
    const where = `${file}:${i + 1}`;
    if (at <= 0) throw new Error(`${where}: expected "Key = text"`);
    const key = line.slice(0, at).trim();
    if (entries.has(key)) throw new Error(`${where}: key "${key}" given twice`);
    entries.set(key, line.slice(at + 3));
  });
  return entries;
}

const escapeXml = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

function plistOf(entries) {
  const body = [...entries].map(([k, v]) => `\t<key>${escapeXml(k)}</key>\n\t<string>${escapeXml(v)}</string>\n`);
  return '<?xml version="1.0" encoding="UTF-8"?>\n' +
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n' +
    `<plist version="1.0">\n<dict>\n${body.join("")}</dict>\n</plist>\n`;
}

function writePlist(file, entries) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, plistOf(entries));
  console.log(`  ${file}: ${entries.size} keys`);
}

function main([stringsDir, settingsFile, outDir]) {
  if (!outDir) throw new Error("usage: node tables.mjs STRINGS_DIR SETTINGS_FILE OUT_RESOURCES_DIR");
  for (const lang of LANGUAGES)
    writePlist(path.join(outDir, "myStrings", `MyStrings_${lang}.plist`), readKeyValues(path.join(stringsDir, `${lang}.txt`)));
  writePlist(path.join(outDir, "config", "settings.plist"), readKeyValues(settingsFile));
}

try {
  main(process.argv.slice(2));
} catch (e) {
  console.error(`tables: ${e.message}`);
  process.exit(1);
}
