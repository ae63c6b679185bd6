// A script put into the page before its own: it wraps every method of the WebGL contexts the
// page makes, to count the calls and draws a frame makes and, when asked, to read the error
// flag after every draw. What it finds is in window.webglProbe.
export function webglProbe({ checkErrors = false } = {}) {
  return `(${probe.toString()})(${JSON.stringify({ checkErrors })});`;
}

function probe({ checkErrors }) {
  const state = { calls: 0, draws: 0, frames: 0, errors: [], recent: [], lost: 0 };
  window.webglProbe = state;
  const drawNames = /^(drawArrays|drawElements|drawArraysInstanced(ANGLE)?|drawElementsInstanced(ANGLE)?|clear)$/;
  const wrap = (prototype) => {
    if (!prototype) return;
    for (const name of Object.getOwnPropertyNames(prototype)) {
      const descriptor = Object.getOwnPropertyDescriptor(prototype, name);
      if (typeof descriptor.value !== 'function' || name === 'constructor' || name === 'getError') continue;
      const original = descriptor.value;
      prototype[name] = function (...args) {
        ++state.calls;
        const result = original.apply(this, args);
        if (checkErrors) {
          state.recent.push(name);
          if (state.recent.length > 40) state.recent.shift();
          if (drawNames.test(name)) {
            const error = prototype.getError.call(this);
            // A lost context reports itself once; that is the loss, not a fault of the page.
            if (error === this.CONTEXT_LOST_WEBGL) ++state.lost;
            else if (error !== 0) state.errors.push({ error, calls: state.recent.join(' ') });
            state.recent = [];
          }
        }
        if (drawNames.test(name) && name !== 'clear') ++state.draws;
        return result;
      };
    }
  };
  wrap(window.WebGLRenderingContext && WebGLRenderingContext.prototype);
  wrap(window.WebGL2RenderingContext && WebGL2RenderingContext.prototype);
  // Extension objects (instanced drawing in WebGL 1) are wrapped as they are handed out.
  const getExtension = (prototype) => {
    if (!prototype) return;
    const original = prototype.getExtension;
    prototype.getExtension = function (name) {
      const extension = original.call(this, name);
      if (extension && name === 'ANGLE_instanced_arrays' && !extension.wrapped) {
        const context = this;
        for (const method of ['drawArraysInstancedANGLE', 'drawElementsInstancedANGLE', 'vertexAttribDivisorANGLE']) {
          const inner = extension[method].bind(extension);
          extension[method] = (...args) => {
            ++state.calls;
            const result = inner(...args);
            if (method !== 'vertexAttribDivisorANGLE') {
              ++state.draws;
              if (checkErrors) {
                const error = context.getError();
                if (error !== 0 && error !== context.CONTEXT_LOST_WEBGL) state.errors.push({ error, calls: method });
              }
            }
            return result;
          };
        }
        extension.wrapped = true;
      }
      return extension;
    };
  };
  getExtension(window.WebGLRenderingContext && WebGLRenderingContext.prototype);
  const countFrames = () => {
    ++state.frames;
    requestAnimationFrame(countFrames);
  };
  requestAnimationFrame(countFrames);
}
