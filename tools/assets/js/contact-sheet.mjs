// Draws every PNG below a folder into one contact sheet (each fitted into a cell on a
// checkerboard, so transparency shows, and labelled with its path and pixel size).
// usage: node contact-sheet.mjs RESOURCES_DIR OUT.png [COLUMNS]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const CELL = 250, LABEL = 34, GAP = 10;

function pngFiles(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true })
    .sort((a, b) => a.name.localeCompare(b.name))
    .flatMap((e) => {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) return pngFiles(full, base);
      return e.name.endsWith(".png") ? [path.relative(base, full)] : [];
    });
}

function pngSize(file) {
  const header = Buffer.alloc(24);
  const fd = fs.openSync(file, "r");
  fs.readSync(fd, header, 0, 24, 0);
  fs.closeSync(fd);
  return { width: header.readUInt32BE(16), height: header.readUInt32BE(20) };
}

const escapeXml = (t) => t.replace(/&/g, "&amp;").replace(/</g, "&lt;");

function cell(dir, name, x, y) {
  const file = path.join(dir, name);
  const { width, height } = pngSize(file);
  const fit = Math.min(1, (CELL - 10) / width, (CELL - 10) / height);
  const w = width * fit, h = height * fit;
  const data = fs.readFileSync(file).toString("base64");
  return `<rect x="${x}" y="${y}" width="${CELL}" height="${CELL}" fill="url(#checker)"/>` +
    `<image x="${x + (CELL - w) / 2}" y="${y + (CELL - h) / 2}" width="${w}" height="${h}" href="data:image/png;base64,${data}"/>` +
    `<text x="${x + 2}" y="${y + CELL + 14}" font-size="12" font-family="DejaVu Sans">${escapeXml(name)}</text>` +
    `<text x="${x + 2}" y="${y + CELL + 28}" font-size="11" font-family="DejaVu Sans" fill="#555">${width}x${height}${fit < 1 ? ` (shown at ${Math.round(fit * 100)} %)` : ""}</text>`;
}

function main([dir, out, columnsArg]) {
  if (!out) throw new Error("usage: node contact-sheet.mjs RESOURCES_DIR OUT.png [COLUMNS]");
  const columns = Number(columnsArg || 10);
  const names = pngFiles(dir);
  const rows = Math.ceil(names.length / columns);
  const width = columns * (CELL + GAP) + GAP, height = rows * (CELL + LABEL + GAP) + GAP;
  const cells = names.map((n, i) => cell(dir, n, GAP + (i % columns) * (CELL + GAP), GAP + Math.floor(i / columns) * (CELL + LABEL + GAP)));
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}">` +
    '<defs><pattern id="checker" width="20" height="20" patternUnits="userSpaceOnUse">' +
    '<rect width="20" height="20" fill="#d8d8d8"/><rect width="10" height="10" fill="#f4f4f4"/><rect x="10" y="10" width="10" height="10" fill="#f4f4f4"/></pattern></defs>' +
    `<rect width="${width}" height="${height}" fill="#ffffff"/>${cells.join("")}</svg>`;
  fs.mkdirSync(path.dirname(out), { recursive: true });
  const svgFile = out.replace(/\.png$/, ".svg");
  fs.writeFileSync(svgFile, svg);
  execFileSync("rsvg-convert", ["--format=png", "--output", out, svgFile]);
  console.log(`  ${out}: ${names.length} pictures`);
}

try {
  main(process.argv.slice(2));
} catch (e) {
  console.error(`contact-sheet: ${e.message}`);
  process.exit(1);
}
