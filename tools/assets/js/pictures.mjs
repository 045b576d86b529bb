// Renders every picture of pictures.txt from its SVG source with rsvg-convert and rewrites the
// PNG through pngnorm (no metadata chunks), two pictures at a time.
// usage: node pictures.mjs PICTURES_TXT SVG_DIR OUT_RESOURCES_DIR PNGNORM
//
// A line of pictures.txt is "OUTPUT.png SOURCE.svg [press] [aim=DEGREES]":
//   press        the pressed look of a button: darker, a little smaller, sunk by 6 px;
//   aim=DEGREES  turns every element marked data-aim="CX CY" by DEGREES (clockwise) about
//                (CX, CY), and moves every element marked data-aim-shift="DX DY" by
//                (DX * sin, DY * (1 - cos)) of that angle, so one source serves all aim bands.
import { execFile } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);

function readRecipes(file) {
  const recipes = [];
  fs.readFileSync(file, "utf8").split("\n").forEach((line, i) => {
    const words = line.trim().split(/\s+/);
    if (words[0] === "" || words[0].startsWith("#")) return;
    const where = `${file}:${i + 1}`;
    if (words.length < 2 || !words[0].endsWith(".png") || !words[1].endsWith(".svg"))
      throw new Error(`${where}: expected "OUTPUT.png SOURCE.svg [press] [aim=DEGREES]"`);
    const recipe = { output: words[0], source: words[1], press: false, aim: null, where };
    for (const op of words.slice(2)) {
      if (op === "press") recipe.press = true;
      else if (/^aim=-?\d+(\.\d+)?$/.test(op)) recipe.aim = Number(op.slice(4));
      else throw new Error(`${where}: unknown operation "${op}"`);
    }
    recipes.push(recipe);
  });
  return recipes;
}

function rootSize(svg, where) {
  const open = svg.match(/<svg\b[^>]*>/);
  const width = open && open[0].match(/\swidth="(\d+)"/);
  const height = open && open[0].match(/\sheight="(\d+)"/);
  if (!width || !height) throw new Error(`${where}: the source's <svg> needs whole-pixel width and height`);
  return { open: open[0], width: Number(width[1]), height: Number(height[1]) };
}

function pressed(svg, where) {
  const { open, width, height } = rootSize(svg, where);
  const start = svg.indexOf(open) + open.length;
  const end = svg.lastIndexOf("</svg>");
  const cx = width / 2, cy = height / 2;
  const look =
    '<defs><filter id="pressed-look"><feColorMatrix type="matrix" ' +
    'values="0.78 0 0 0 0 0 0.78 0 0 0 0 0 0.78 0 0 0 0 0 1 0"/></filter></defs>' +
    `<g filter="url(#pressed-look)" transform="translate(${cx} ${cy + 6}) scale(0.94) translate(${-cx} ${-cy})">`;
  return svg.slice(0, start) + look + svg.slice(start, end) + "</g>" + svg.slice(end);
}

function aimed(svg, degrees) {
  const rad = (degrees * Math.PI) / 180;
  return svg
    .replace(/data-aim="([-\d.]+) ([-\d.]+)"/g, (_, cx, cy) => `transform="rotate(${degrees} ${cx} ${cy})"`)
    .replace(/data-aim-shift="([-\d.]+) ([-\d.]+)"/g, (_, dx, dy) => {
      const x = (Number(dx) * Math.sin(rad)).toFixed(2);
      const y = (Number(dy) * (1 - Math.cos(rad))).toFixed(2);
      return `transform="translate(${x} ${y})"`;
    });
}

async function render(recipe, svgDir, outDir, pngnorm, scratch) {
  const sourcePath = path.join(svgDir, recipe.source);
  if (!fs.existsSync(sourcePath)) throw new Error(`${recipe.where}: source ${sourcePath} does not exist`);
  let svg = fs.readFileSync(sourcePath, "utf8");
  if (recipe.aim !== null) svg = aimed(svg, recipe.aim);
  if (recipe.press) svg = pressed(svg, recipe.where);
  const stem = recipe.output.replace(/[/ ]/g, "_");
  const svgFile = path.join(scratch, `${stem}.svg`);
  const rawPng = path.join(scratch, `${stem}.png`);
  const outPng = path.join(outDir, recipe.output);
  fs.writeFileSync(svgFile, svg);
  fs.mkdirSync(path.dirname(outPng), { recursive: true });
  try {
    await run("rsvg-convert", ["--format=png", "--output", rawPng, svgFile]);
    await run(pngnorm, [rawPng, outPng]);
  } catch (e) {
    throw new Error(`${recipe.where}: ${recipe.output}: ${(e.stderr || e.message).trim()}`);
  }
}

async function main([recipesFile, svgDir, outDir, pngnorm]) {
  if (!pngnorm) throw new Error("usage: node pictures.mjs PICTURES_TXT SVG_DIR OUT_RESOURCES_DIR PNGNORM");
  const recipes = readRecipes(recipesFile);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tuvik-pictures-"));
  let next = 0, done = 0;
  const worker = async () => {
    while (next < recipes.length) {
      const recipe = recipes[next++];
      await render(recipe, svgDir, outDir, pngnorm, scratch);
      done += 1;
      console.log(`  [${String(done).padStart(3)}/${recipes.length}] ${recipe.output}`);
    }
  };
  try {
    await Promise.all([worker(), worker()]);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main(process.argv.slice(2)).catch((e) => {
  console.error(`pictures: ${e.message}`);
  process.exit(1);
});
