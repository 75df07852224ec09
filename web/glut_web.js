// SPDX-License-Identifier: MIT
// The browser's side of the GLUT calls that Emscripten's own GLUT leaves out
// or handles unlike the desktop toolkit. Linked with --js-library, these
// definitions replace Emscripten's where both exist.
//
//   glutInit          reads -geometry WxH from the command line (the page
//                     makes one from ?geometry=WxH); default 300 x 300
//   glutCreateWindow  the page's canvas becomes the window: size, GL context,
//                     title, keyboard, pointer and menus
//   keyboard          keys reach the handlers as the X toolkit delivers them:
//                     Ctrl+letter as a control byte, Alt+letter as the letter,
//                     arrows, function and modifier keys as special keys
//   menus             glutCreateMenu/glutAddMenuEntry/glutAttachMenu: a list
//                     of page elements that opens where the button was pressed
//   glutTimerFunc     timers the program's exit can cancel
//   glutSwapBuffers   counts the frames shown (canvas data-frames)
//   exit()            ends the program for good: timers cancelled, no frame
//                     after it, input detached, Module.onExit(status) called
var LibraryGlutAlapWeb = {
  $WebGlut__deps: ['$Browser', '$GLUT', '$callUserCallback'],
  $WebGlut: {
    DEFAULT_WINDOW_SIDE: 300,  // the desktop toolkit's default window size
    keyboardFunc: 0,
    specialFunc: 0,
    modifiers: 0,      // GLUT_ACTIVE_* bits of the key event being delivered
    pointer: {x: 0, y: 0},  // last pointer position in window pixels
    timers: [],        // ids of the pending timers
    menus: [],         // {callback, entries: [{label, value}], element}
    currentMenu: 0,    // GLUT menu ids count from 1
    openMenu: null,
    framesShown: 0,
    listeners: [],     // [target, type, handler, capture] to detach at exit
    exiting: false,    // exit() has begun

    // Keys GLUT reports to the special-key handler, by KeyboardEvent.code.
    SPECIAL_KEYS: {
      F1: 1, F2: 2, F3: 3, F4: 4, F5: 5, F6: 6, F7: 7, F8: 8, F9: 9, F10: 10, F11: 11, F12: 12,
      ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102, ArrowDown: 103,
      PageUp: 104, PageDown: 105, Home: 106, End: 107, Insert: 108,
      ShiftLeft: 112, ShiftRight: 113, ControlLeft: 114, ControlRight: 115,
      AltLeft: 116, AltRight: 117,
    },
    // Named keys that type a character byte, by KeyboardEvent.key.
    CHARACTER_KEYS: {Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Delete: 127},

    listen: function(target, type, handler, capture) {
      target.addEventListener(type, handler, !!capture);
      WebGlut.listeners.push([target, type, handler, !!capture]);
    },

    // What X makes of a character typed with Ctrl held: letters and the
    // symbols around them become control bytes, a few digits have their own.
    controlByte: function(code) {
      if ((code >= 64 && code < 127) || code == 32) return code & 0x1f;  // @ A..Z [ \ ] ^ _ a..z ...
      if (code == 50) return 0;                      // 2
      if (code >= 51 && code <= 55) return code - 24;  // 3..7: Escape, FS, GS, RS, US
      if (code == 56) return 127;                    // 8
      if (code == 47) return 31;                     // /
      return code;
    },

    // The byte a key event types, or null for a key that types none.
    characterByte: function(event) {
      var code;
      if (event.key in WebGlut.CHARACTER_KEYS) {
        code = WebGlut.CHARACTER_KEYS[event.key];
      } else if (event.key.length == 1 && event.key.charCodeAt(0) <= 255) {
        code = event.key.charCodeAt(0);  // ISO 8859-1, as the X font's keysyms
      } else {
        return null;
      }
      return event.ctrlKey ? WebGlut.controlByte(code) : code;
    },

    saveModifiers: function(event) {
      WebGlut.modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    },

    onKeydown: function(event) {
      var special = WebGlut.SPECIAL_KEYS[event.code];
      var character = special === undefined ? WebGlut.characterByte(event) : null;
      if (special !== undefined && WebGlut.specialFunc) {
        WebGlut.deliverKey(event, WebGlut.specialFunc, special);
      } else if (character !== null && WebGlut.keyboardFunc) {
        WebGlut.deliverKey(event, WebGlut.keyboardFunc, character);
      }
    },

    deliverKey: function(event, handler, key) {
      event.preventDefault();  // the page does nothing of its own with the key
      WebGlut.saveModifiers(event);
      callUserCallback(function() {
        {{{ makeDynCall('viii', 'handler') }}}(key, WebGlut.pointer.x, WebGlut.pointer.y);
      });
      WebGlut.modifiers = 0;  // glutGetModifiers is valid only inside the handler
    },

    // Window pixels from the canvas's top-left corner, also outside it, as X
    // reports the pointer relative to the window.
    onPointerMove: function(event) {
      var canvas = Module['canvas'];
      var box = canvas.getBoundingClientRect();
      WebGlut.pointer.x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
      WebGlut.pointer.y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    },

    menuElement: function(id, menu) {
      var list = document.createElement('ul');
      list.className = 'glut-menu';
      list.setAttribute('role', 'menu');
      list.dataset.menu = id;
      list.hidden = true;
      menu.entries.forEach(function(entry) {
        var item = document.createElement('li');
        item.setAttribute('role', 'menuitem');
        item.textContent = entry.label;
        item.dataset.value = entry.value;
        item.addEventListener('click', function() { WebGlut.choose(menu, entry.value); });
        list.appendChild(item);
      });
      document.body.appendChild(list);
      return list;
    },

    showMenu: function(menu, event) {
      WebGlut.hideMenu();
      menu.element.style.left = event.clientX + 'px';
      menu.element.style.top = event.clientY + 'px';
      menu.element.hidden = false;
      WebGlut.openMenu = menu;
    },

    hideMenu: function() {
      if (WebGlut.openMenu) WebGlut.openMenu.element.hidden = true;
      WebGlut.openMenu = null;
    },

    choose: function(menu, value) {
      WebGlut.hideMenu();
      callUserCallback(function() { {{{ makeDynCall('vi', 'menu.callback') }}}(value); });
    },

    // After exit() nothing of the program may run again.
    stop: function() {
      WebGlut.timers.forEach(clearTimeout);
      WebGlut.timers = [];
      WebGlut.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
      WebGlut.listeners = [];
      WebGlut.hideMenu();
    },
  },

  glutInit__deps: ['$WebGlut'],
  glutInit: function(argcPointer, argv) {
    var argc = {{{ makeGetValue('argcPointer', '0', 'i32') }}};
    var width = WebGlut.DEFAULT_WINDOW_SIDE, height = WebGlut.DEFAULT_WINDOW_SIDE;
    for (var i = 1; i + 1 < argc; ++i) {
      var option = UTF8ToString({{{ makeGetValue('argv', 'i * 4', 'i32') }}});
      var size = /^(\d+)x(\d+)/.exec(UTF8ToString({{{ makeGetValue('argv', '(i + 1) * 4', 'i32') }}}));
      if (option == '-geometry' && size && +size[1] > 0 && +size[2] > 0) {
        width = +size[1];
        height = +size[2];
      }
    }
    // Where glutGet(GLUT_INIT_WINDOW_WIDTH/HEIGHT) and glutInitWindowSize keep it.
    GLUT.initWindowWidth = width;
    GLUT.initWindowHeight = height;
  },

  glutCreateWindow__deps: ['$WebGlut'],
  glutCreateWindow: function(title) {
    var canvas = Module['canvas'];
    canvas.width = GLUT.initWindowWidth;
    canvas.height = GLUT.initWindowHeight;
    document.title = UTF8ToString(title);
    var attributes = {
      antialias: (GLUT.initDisplayMode & 0x0080 /*GLUT_MULTISAMPLE*/) != 0,
      depth: (GLUT.initDisplayMode & 0x0010 /*GLUT_DEPTH*/) != 0,
      stencil: (GLUT.initDisplayMode & 0x0020 /*GLUT_STENCIL*/) != 0,
      alpha: (GLUT.initDisplayMode & 0x0008 /*GLUT_ALPHA*/) != 0,
    };
    Module.ctx = Browser.createContext(canvas, true, true, attributes);
    if (!Module.ctx) return 0;
    WebGlut.listen(window, 'keydown', WebGlut.onKeydown);
    WebGlut.listen(window, 'mousemove', WebGlut.onPointerMove);
    // A press anywhere but on the open menu closes it (before the press can
    // open a menu again).
    WebGlut.listen(window, 'mousedown', function(event) {
      if (WebGlut.openMenu && !WebGlut.openMenu.element.contains(event.target)) WebGlut.hideMenu();
    }, true);
    return 1;  // the one window
  },

  glutKeyboardFunc__deps: ['$WebGlut'],
  glutKeyboardFunc: function(func) { WebGlut.keyboardFunc = func; },

  glutSpecialFunc__deps: ['$WebGlut'],
  glutSpecialFunc: function(func) { WebGlut.specialFunc = func; },

  glutGetModifiers__deps: ['$WebGlut'],
  glutGetModifiers: function() { return WebGlut.modifiers; },

  glutTimerFunc__deps: ['$WebGlut'],
  glutTimerFunc: function(msec, func, value) {
    var id = setTimeout(function() {
      WebGlut.timers.splice(WebGlut.timers.indexOf(id), 1);
      callUserCallback(function() { {{{ makeDynCall('vi', 'func') }}}(value); });
    }, msec);
    WebGlut.timers.push(id);
  },

  glutSwapBuffers__deps: ['$WebGlut'],
  glutSwapBuffers: function() {
    Module['canvas'].dataset.frames = ++WebGlut.framesShown;
  },

  glutCreateMenu__deps: ['$WebGlut'],
  glutCreateMenu: function(callback) {
    WebGlut.menus.push({callback: callback, entries: [], element: null});
    return WebGlut.currentMenu = WebGlut.menus.length;
  },

  glutAddMenuEntry__deps: ['$WebGlut'],
  glutAddMenuEntry: function(label, value) {
    WebGlut.menus[WebGlut.currentMenu - 1].entries.push({label: UTF8ToString(label), value: value});
  },

  // GLUT's button numbers (left 0, middle 1, right 2) are the DOM's.
  glutAttachMenu__deps: ['$WebGlut'],
  glutAttachMenu: function(button) {
    var id = WebGlut.currentMenu;
    var menu = WebGlut.menus[id - 1];
    menu.element = WebGlut.menuElement(id, menu);
    var canvas = Module['canvas'];
    WebGlut.listen(canvas, 'mousedown', function(event) {
      if (event.button == button) WebGlut.showMenu(menu, event);
    });
    if (button == 2) {
      WebGlut.listen(canvas, 'contextmenu', function(event) { event.preventDefault(); });
    }
  },

  glutAlapWebCurrentColor__deps: ['$GLImmediate'],
  glutAlapWebCurrentColor: function(rgba) {
    HEAPF32.set(GLImmediate.clientColor, rgba >> 2);
  },

  // C's exit(). Emscripten would keep the page's program alive (its main
  // loop never returns); the browser build ends it for real.
  // emscripten_force_exit clears what keeps the program alive and then, in
  // newer Emscripten releases, calls this exit() again: that second call ends
  // the process (proc_exit reports the status to Module.onExit and unwinds).
  exit__deps: ['$WebGlut', 'emscripten_force_exit', 'proc_exit'],
  exit: function(status) {
    if (WebGlut.exiting) _proc_exit(status);
    WebGlut.exiting = true;
    WebGlut.stop();
    _emscripten_force_exit(status);
  },
};

mergeInto(LibraryManager.library, LibraryGlutAlapWeb);
