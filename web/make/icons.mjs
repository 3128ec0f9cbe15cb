// Makes the page's icons from a picture of the game:
//
//   node web/make/icons.mjs PICTURE OUTPUT_DIR X Y SIZE
//
// The square of SIZE pixels at X, Y (from the top-left) is the icon, at 192 and 512 pixels. The
// maskable icon, which a phone cuts to its own shape, shows the square with as much of the
// picture around it again, so that what the square holds stays inside the part every shape keeps.
import path from "node:path";
import { readPng, writePng } from "./png.mjs";

const [picturePath, outDir, ...box] = process.argv.slice(2);
const [left, top, size] = box.map(Number);
if (!picturePath || !outDir || !(size > 0)) {
  console.error("usage: node web/make/icons.mjs PICTURE OUTPUT_DIR X Y SIZE");
  process.exit(2);
}
const picture = readPng(picturePath);

// The square at (x, y) of the given size, scaled to pixels x pixels by averaging (RGB out).
// Parts of the square outside the picture take the colour of its nearest edge.
function square(x, y, side, pixels) {
  const out = Buffer.alloc(pixels * pixels * 3);
  const step = side / pixels;
  for (let row = 0; row < pixels; ++row) {
    for (let column = 0; column < pixels; ++column) {
      const sum = [0, 0, 0];
      let count = 0;
      for (let sy = y + row * step; sy < y + (row + 1) * step; sy += Math.max(1, step / 4)) {
        for (let sx = x + column * step; sx < x + (column + 1) * step; sx += Math.max(1, step / 4)) {
          const px = Math.min(picture.width - 1, Math.max(0, Math.floor(sx)));
          const py = Math.min(picture.height - 1, Math.max(0, Math.floor(sy)));
          const at = (py * picture.width + px) * picture.channels;
          for (let c = 0; c < 3; ++c) sum[c] += picture.pixels[at + c];
          ++count;
        }
      }
      for (let c = 0; c < 3; ++c) out[(row * pixels + column) * 3 + c] = Math.round(sum[c] / count);
    }
  }
  return { width: pixels, height: pixels, channels: 3, pixels: out };
}

for (const pixels of [192, 512]) writePng(path.join(outDir, `icon-${pixels}.png`), square(left, top, size, pixels));
// A maskable icon's safe part is the circle of 80% of its width around the centre.
const wider = size / 0.8;
writePng(path.join(outDir, "icon-maskable-512.png"),
  square(left - (wider - size) / 2, top - (wider - size) / 2, wider, 512));
