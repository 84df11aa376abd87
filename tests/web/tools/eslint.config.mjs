// The linter's rules for the page's script (web/*.js) and its tests: the
// recommended set, in the browser, with the game's module maker beside it.
import js from "@eslint/js";
import globals from "globals";

export default [
    js.configs.recommended,
    {
        files: ["web/**/*.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "module",
            globals: {...globals.browser, createKorolevstvo: "readonly"},
        },
        rules: {
            "no-var": "error",
            "prefer-const": "error",
            eqeqeq: "error",
            "no-implicit-globals": "error",
            "no-shadow": "error",
            "no-use-before-define": ["error", {functions: false, classes: true, variables: true}],
        },
    },
    {
        // Run by emscripten before the program under node, in its module's scope.
        files: ["console/web/*.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "script",
            globals: {Module: "writable", FS: "readonly", require: "readonly"},
        },
    },
    {
        files: ["tests/web/**/*.mjs"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "module",
            globals: {...globals.node},
        },
    },
];
