// Under node the tests read the machine's environment, as the desktop's do.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    for (var name in process.env) ENV[name] = process.env[name];
});
