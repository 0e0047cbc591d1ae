// The page's side of the game, run before it starts: the data folder kept in the browser's
// IndexedDB, the command line from the page's address, and what the store and the tools need.
(function () {
    var folder = '/quillorn-data';
    var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');

    // ?lang=ko&seed=3&verbose gives --lang ko --seed 3 --verbose; ?renderer=software picks SDL's
    // renderer.
    var args = ['--data-dir', folder];
    query.forEach(function (value, key) {
        if (key === 'renderer') return;
        args.push('--' + key);
        if (value !== '') args.push(value);
    });
    Module.arguments = args;

    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
        if (query.get('renderer')) ENV.SDL_RENDER_DRIVER = query.get('renderer');
        FS.mkdir(folder);
        var unavailable = function (why) {
            Module.quillornStorageProblem = 'the browser\'s storage (IndexedDB) cannot be opened (' + why + ')';
        };
        if (typeof indexedDB === 'undefined' || indexedDB === null) {
            unavailable('this browser has none here');
            return;
        }
        try {
            FS.mount(IDBFS, {}, folder);
        } catch (e) {
            unavailable(e && e.message ? e.message : String(e));
            return;
        }
        // The game starts once what was kept is back in the folder.
        addRunDependency('quillorn-data');
        FS.syncfs(true, function (err) {
            if (err) {
                unavailable(err && err.message ? err.message : String(err));
                try { FS.unmount(folder); FS.mkdir(folder); } catch (e) { /* the folder stays in memory */ }
            }
            removeRunDependency('quillorn-data');
        });
    });

    // Called by the game after it wrote files in the folder: copies them to IndexedDB, one copy at
    // a time, and once more after one that was asked for while another ran.
    var syncing = false, again = false;
    Module.quillornSyncs = 0;
    Module.quillornDataChanged = function () {
        if (Module.quillornStorageProblem) return;
        if (syncing) {
            again = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function (err) {
            syncing = false;
            if (err) {
                Module.printErr('quillorn: could not keep the progress in the browser\'s storage (' + err + ')');
            } else {
                ++Module.quillornSyncs;
            }
            if (again) {
                again = false;
                Module.quillornDataChanged();
            }
        });
    };
    if (typeof document !== 'undefined') {
        document.addEventListener('visibilitychange', function () {
            if (document.visibilityState === 'hidden') Module.quillornDataChanged();
        });
    }
})();
