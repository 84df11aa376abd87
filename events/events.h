// The random events of a year, each called by the year loop.
#pragma once

#include <cstdint>

// ---- Caravan ----
// A merchant offers a caravan; returns 1 when one sets out with money.
int32_t snarad_kar();
// Bandits rob the caravan on the road, in part or wholly.
void grabeg_kar();
// The caravan comes home with six times what it carries.
void pribil_kar();

// ---- Temple ----
// The metropolitan asks money for a temple; donations raise temples.
void mitropolit();

// ---- Windfalls ----
// A distant relative leaves a share of every holding.
void nasledstvo();
// The fled vizier is caught and part of his theft comes back.
void poimali_visir();

// ---- Royal family ----
// A neighbour king offers his daughter with a dowry; a refusal means war.
void sosed_marry();
// A son is born; the banquet costs money.
void rodilsa_sin();
// The queen dies; the funeral costs money.
void dead_wife();
// The queen may ask for a dress or a ball.
void koroleva_prosit();

// ---- War ----
// One whole war: scouts, mobilisation, mercenaries, the battle, spoils or losses.
void begin_war();

// ---- Illness ----
// The king falls ill in year god; returns 1 when he dies.
int32_t korol_bolen(int32_t god);
// The shaman's last chance; returns 1 when the king dies.
int32_t shaman();
