// The chronicle of a journal as the page asks for it: one call with the
// journal's bytes, one answer in JSON with the list's facts, the text and the chart.
#pragma once

#include <string>
#include <string_view>

// {"ok":true,"seed":N,"years":N,"finished":B,"score":N,"verdict":S,"end":S,
// "text":S,"svg":S} of the reign the chart takes, or {"ok":false,"error":S}
// with the journal's refusal in the terminal edition's words. date is when the
// page stored it ("31.12.2026 23:59"), name what its messages call it. The
// game's state is the chronicle's meanwhile: the page asks a module of its own
// that plays no reign.
std::string chronicle_json(std::string_view journal, std::string_view name, std::string_view date);
