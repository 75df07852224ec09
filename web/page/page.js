// SPDX-License-Identifier: MIT
// The page around the program: its canvas is the program's window, its
// standard output goes to the console panel, its window title to the tab and
// the heading, and ?geometry=WxH becomes the toolkit's -geometry option. The status line says whether the program runs
// and, once it has ended, its exit status.
'use strict';

function commandLine(query) {
  const geometry = new URLSearchParams(query).get('geometry');
  return geometry ? ['-geometry', geometry] : [];
}

function writeToConsole(text) {
  document.getElementById('console').append(text + '\n');
}

function showStatus(text) {
  document.getElementById('status').textContent = text;
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: commandLine(window.location.search),
  print: writeToConsole,
  printErr: (text) => console.warn(text),  // the runtime's own notes; the program writes none
  onRuntimeInitialized() {
    showStatus('Running.');
  },
  onExit(status) {
    document.body.dataset.exitStatus = status;
    showStatus(`The program ended with status ${status}.`);
  },
  onAbort(reason) {
    showStatus(`The program stopped with an error: ${reason}`);
  },
};

// The program names its window; the heading shows that name.
new MutationObserver(() => {
  document.getElementById('title').textContent = document.title;
}).observe(document.querySelector('title'), {childList: true});

Module.canvas.addEventListener('webglcontextlost', (event) => {
  showStatus('The GL context was lost; reload the page.');
  event.preventDefault();
});
