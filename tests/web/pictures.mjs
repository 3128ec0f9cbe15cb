// Reads 8-bit RGB and RGBA PNG files (what Chromium and the game write) and compares two of them.
import fs from "node:fs";
import zlib from "node:zlib";

export function readPng(file) {
  const data = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const compressed = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString("ascii", offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) throw new Error(`${file}: not an 8-bit RGB(A) PNG`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        predicted = a <= b && a <= c ? left : b <= c ? up : corner;
      }
      pixels[y * stride + x] = (row[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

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
