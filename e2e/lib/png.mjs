// Reads a PNG picture (8-bit grey, RGB or RGBA, not interlaced: what screenshots are) into
// its pixels, and tells the colours a person sees in a part of it.
import { inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 0: 1, 2: 3, 4: 2, 6: 4 };

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes each scanline's filter in place; answers the pixels, row after row.
function unfilter(data, width, height, bytesPerPixel) {
  const stride = width * bytesPerPixel;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = data[y * (stride + 1)];
    const line = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; x++) {
      const left = x >= bytesPerPixel ? out[x - bytesPerPixel] : 0;
      const up = above ? above[x] : 0;
      const upLeft = above && x >= bytesPerPixel ? above[x - bytesPerPixel] : 0;
      let predicted;
      if (filter === 0) predicted = 0;
      else if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) predicted = paeth(left, up, upLeft);
      else throw new Error(`PNG line ${y} has an unknown filter ${filter}`);
      out[x] = (line[x] + predicted) & 0xff;
    }
  }
  return pixels;
}

export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG picture');
  let header = null;
  const compressed = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: data.readUInt32BE(0),
        height: data.readUInt32BE(4),
        depth: data[8],
        colourType: data[9],
        interlace: data[12],
      };
    } else if (type === 'IDAT') compressed.push(data);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  if (!header) throw new Error('a PNG picture without its header');
  const channels = CHANNELS[header.colourType];
  if (header.depth !== 8 || channels === undefined || header.interlace !== 0) {
    throw new Error(`a PNG picture of a kind not read here: depth ${header.depth}, colour type ${header.colourType}, interlace ${header.interlace}`);
  }
  const { width, height } = header;
  const pixels = unfilter(inflateSync(Buffer.concat(compressed)), width, height, channels);
  return {
    width,
    height,
    // [red, green, blue] of a pixel; grey pictures give the grey three times.
    rgb(x, y) {
      const at = (y * width + x) * channels;
      return channels < 3 ? [pixels[at], pixels[at], pixels[at]] : [pixels[at], pixels[at + 1], pixels[at + 2]];
    },
  };
}

// A pixel a person calls green or red: clearly of that hue, not a grey, a white or a dark shade.
export function hueOf([r, g, b]) {
  if (g >= 90 && g - r >= 40 && g - b >= 30) return 'green';
  if (r >= 120 && r - g >= 60 && r - b >= 40) return 'red';
  return null;
}

// A pixel a person calls amber: a strong yellow or orange, neither the green of a tick nor the
// red of a cross. A deep orange is red as well.
export const isAmber = ([r, g, b]) => r >= 180 && g >= 120 && r - b >= 100 && g - b >= 60 && r - g <= 110;

// How many pixels of the rectangle (in the picture's pixels) are green, how many red, and how
// many amber.
export function huesIn(image, { left, top, right, bottom }) {
  const counts = { green: 0, red: 0, amber: 0, pixels: 0 };
  for (let y = Math.max(0, Math.ceil(top)); y < Math.min(image.height, Math.floor(bottom)); y++) {
    for (let x = Math.max(0, Math.ceil(left)); x < Math.min(image.width, Math.floor(right)); x++) {
      const rgb = image.rgb(x, y);
      const hue = hueOf(rgb);
      if (hue) counts[hue] += 1;
      if (isAmber(rgb)) counts.amber += 1;
      counts.pixels += 1;
    }
  }
  return counts;
}

// How many pixels of the rectangle stand out from its background (its most common colour) by
// more than `threshold` in some channel: the ink of a sign drawn there, whatever its colour.
export function inkIn(image, { left, top, right, bottom }, threshold = 40) {
  const pixels = [];
  for (let y = Math.max(0, Math.ceil(top)); y < Math.min(image.height, Math.floor(bottom)); y++) {
    for (let x = Math.max(0, Math.ceil(left)); x < Math.min(image.width, Math.floor(right)); x++) pixels.push(image.rgb(x, y));
  }
  const counts = new Map();
  for (const rgb of pixels) counts.set(rgb.join(','), (counts.get(rgb.join(',')) ?? 0) + 1);
  const background = [...counts.entries()].sort((a, b) => b[1] - a[1])[0]?.[0].split(',').map(Number) ?? [0, 0, 0];
  const ink = pixels.filter((rgb) => rgb.some((value, i) => Math.abs(value - background[i]) > threshold)).length;
  return { ink, pixels: pixels.length, background };
}
