// Compares two pictures of the game.
import { readPng } from "../../web/make/png.mjs";

// The mean difference of the red, green and blue values (0 to 255) of two pictures of one size,
// over the whole picture or over a rectangle { x, y, width, height } (pixels from the top-left).
export function comparePictures(fileA, fileB, area) {
  const a = readPng(fileA), b = readPng(fileB);
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`${fileA} is ${a.width}x${a.height} but ${fileB} is ${b.width}x${b.height}`);
  }
  const { x: left, y: top, width, height } = area || { x: 0, y: 0, width: a.width, height: a.height };
  let sum = 0;
  for (let y = top; y < top + height; ++y) {
    for (let x = left; x < left + width; ++x) {
      const i = y * a.width + x;
      for (let c = 0; c < 3; ++c) sum += Math.abs(a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c]);
    }
  }
  return sum / (width * height * 3);
}
