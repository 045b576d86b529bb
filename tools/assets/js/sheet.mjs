// Packs the bubble frames into one sprite sheet with free-tex-packer-core's XML property-list
// exporter (format 2). Frames keep their full size (no trimming) and are never rotated, so a
// frame's size is its picture's size.
// usage: node sheet.mjs FRAMES_DIR FRAMES_TXT OUT_DIR SHEET_NAME PNGNORM
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { packAsync } from "free-tex-packer-core";

function frameNames(framesTxt) {
  return fs.readFileSync(framesTxt, "utf8").split("\n")
    .map((line) => line.trim().split(/\s+/)[0])
    .filter((name) => name && !name.startsWith("#"));
}

async function main([framesDir, framesTxt, outDir, sheetName, pngnorm]) {
  if (!pngnorm) throw new Error("usage: node sheet.mjs FRAMES_DIR FRAMES_TXT OUT_DIR SHEET_NAME PNGNORM");
  const images = frameNames(framesTxt).map((name) => ({ path: name, contents: fs.readFileSync(path.join(framesDir, name)) }));
  const files = await packAsync(images, {
    textureName: sheetName,
    exporter: "Cocos2d", // the packer's name for its XML property-list exporter
    width: 1024,
    height: 512,
    powerOfTwo: true,
    padding: 2,
    allowRotation: false,
    allowTrim: false,
    detectIdentical: false,
    removeFileExtension: false,
    prependFolderName: false,
  });
  if (files.length !== 2) throw new Error(`expected one sheet and its picture, the packer made ${files.map((f) => f.name).join(", ")}`);
  fs.mkdirSync(outDir, { recursive: true });
  for (const file of files) {
    const target = path.join(outDir, file.name);
    fs.writeFileSync(target, file.buffer);
    if (file.name.endsWith(".png")) execFileSync(pngnorm, [target, target]);
    console.log(`  ${target}`);
  }
}

main(process.argv.slice(2)).catch((e) => {
  console.error(`sheet: ${e.message}`);
  process.exit(1);
});
