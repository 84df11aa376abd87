// The plain log's drawing characters, kept apart so that no screen reader reads them.
import assert from "node:assert/strict";
import {test} from "node:test";

import {logParts} from "../../../web/log.js";

test("the drawing characters are cut out of the text, the rest kept whole", () => {
    const cases = [
        ["Наличность в казне: 10000 руб.\n", [["Наличность в казне: 10000 руб.\n", false]]],
        [
            "║    Название    │ Запасы ║\n",
            [
                ["║", true], ["    Название    ", false], ["│", true], [" Запасы ", false],
                ["║", true], ["\n", false]
            ]
        ],
        ["╔════╤═╗", [["╔════╤═╗", true]]],
        [" ▀▄█ ", [[" ", false], ["▀▄█", true], [" ", false]]],
        ["", []],
    ];
    for (const [text, want] of cases) assert.deepEqual(logParts(text), want, text);
});
