// Starting the model's WebAssembly module on whatever web server the site was copied to.
// Servers often do not know .mjs or .wasm and send them with another type:
// - a module script of the wrong type is refused by the browser: the loader is then read
//   as text and imported from memory, where its type is right;
// - WebAssembly of the wrong type cannot be compiled while it streams in: it is compiled
//   from its bytes instead.
// A file the server does not give at all, or gives as something else, ends the start with
// an error that names the file and what the server answered.
import { text } from "./texts.js";

const LOADER = "stratoscope_model.mjs";
const BINARY = "stratoscope_model.wasm";
const WASM_MAGIC = [0x00, 0x61, 0x73, 0x6d];

// The file next to this one; fetched as the page's preload asks for it, so the two share
// one download.
function siteFile(name) {
  return new URL(name, import.meta.url);
}

async function fetched(name) {
  let response;
  try {
    response = await fetch(siteFile(name), { credentials: "same-origin" });
  } catch (error) {
    throw new Error(text("fetchFailed", { file: name, why: error.message }));
  }
  if (!response.ok) throw new Error(text("serverAnswered", { status: `${response.status} ${response.statusText}`.trim(), file: name }));
  return response;
}

async function loaderFactory() {
  try {
    return (await import(`./${LOADER}`)).default;
  } catch (refused) {
    // The loader finds its neighbours from its own address, which from memory would be
    // the blob's: it is given the address it came from.
    const text = (await (await fetched(LOADER)).text()).split("import.meta.url").join(JSON.stringify(siteFile(LOADER).href));
    const inMemory = URL.createObjectURL(new Blob([text], { type: "text/javascript" }));
    try {
      return (await import(inMemory)).default;
    } catch (error) {
      throw new Error(text("notJavaScript", { file: LOADER, why: error.message }));
    } finally {
      URL.revokeObjectURL(inMemory);
    }
  }
}

async function instantiate(imports) {
  const response = await fetched(BINARY);
  const type = (response.headers.get("Content-Type") || "").split(";")[0].trim();
  if (type === "application/wasm" && WebAssembly.instantiateStreaming) {
    return WebAssembly.instantiateStreaming(response, imports);
  }
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (WASM_MAGIC.some((b, k) => bytes[k] !== b)) {
    throw new Error(text("notWasm", { file: BINARY, type: type || text("noType") }));
  }
  return WebAssembly.instantiate(bytes, imports);
}

// The started module, or an error that says why it could not start.
export async function loadModel() {
  const create = await loaderFactory();
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      instantiate(imports).then((result) => receive(result.instance, result.module), reject);
      return {};  // the exports come later, through receive
    };
    create({ instantiateWasm }).then(resolve, reject);
  });
}
