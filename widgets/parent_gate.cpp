/*
 * Holds one callback back until the expected digits are tapped in order, then runs it. Guard
 * stores the callback in waiting_, draws the digits and shows the panel; Key compares each tap
 * with Expected[Entered] and advances, abandons or finishes. Between Awake and OnDestroy,
 * addresses opened through the platform take the same path by way of Through. The gate counts as
 * open only while the panel is active and a callback waits.
 */
#include "widgets/parent_gate.h"

#include <utility>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/services/open_url.h"
#include "platform/ui/text.h"

namespace {
// The task in the languages the consent panel speaks: a lead-in and the digits' names.
struct GateWords {
  const char* language;
  const char* lead;
  const char* digits[10];
};
const GateWords kWords[] = {
    {"en",
     "Grown-ups: tap ",
     {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"}},
    {"fr",
     "Adultes : touchez ",
     {"z\u00e9ro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"}},
    {"de",
     "Erwachsene: tippt ",
     {"null", "eins", "zwei", "drei", "vier", "f\u00fcnf", "sechs", "sieben", "acht", "neun"}},
    {"es",
     "Adultos: toquen ",
     {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"}},
};
}  // namespace

std::string ParentGate::PromptFor(const std::array<int, kDigits>& digits,
                                  const std::string& language) {
  // English stays selected when no entry matches the language.
  const GateWords* words = &kWords[0];
  for (const GateWords& w : kWords)
    if (language == w.language) words = &w;
  std::string s = words->lead;
  for (int i = 0; i < kDigits; ++i) {
    if (i) s += ", ";
    // The double modulo keeps any int inside the table: 13 reads entry 3, and -3 reads entry 7.
    s += words->digits[((digits[i] % 10) + 10) % 10];
  }
  return s;
}

void ParentGate::Awake() {
  engine::SetUrlGate(
      [](const std::string&, std::function<void()> open) { ParentGate::Through(std::move(open)); });
}

void ParentGate::OnDestroy() {
  engine::SetUrlGate(nullptr);
}

void ParentGate::Guard(std::function<void()> step) {
  if (!step) return;
  // Without a panel nobody could answer the task, so the step runs at once.
  if (!Enabled || !Panel) {
    step();
    return;
  }
  waiting_ = std::move(step);
  // Three digits from 1 to 9, repeats allowed: 729 equally likely tasks.
  for (int& d : Expected) d = engine::Random::Range(1, 10);
  Entered = 0;
  if (Prompt) Prompt->text = PromptFor(Expected, Language);
  Panel->SetActive(true);
}

void ParentGate::Through(std::function<void()> step) {
  if (instance)
    instance->Guard(std::move(step));
  else if (step)
    step();
}

void ParentGate::Key(int digit) {
  // Past this check Entered is below kDigits, since the last correct key closes the gate and
  // resets it.
  if (!IsOpen()) return;
  if (digit != Expected[Entered]) {
    engine::Log("ParentGate: wrong key, abandoned");
    Abandon();
    return;
  }
  if (++Entered < kDigits) return;
  // Taken out first because Close clears waiting_. It runs after Close, so a step that calls Guard
  // again opens a new task that stays open.
  std::function<void()> step = std::move(waiting_);
  Close();
  engine::Log("ParentGate: passed");
  if (step) step();
}

void ParentGate::Abandon() {
  waiting_ = nullptr;
  Close();
}

void ParentGate::Close() {
  waiting_ = nullptr;
  Entered = 0;
  if (Panel) Panel->SetActive(false);
}

bool ParentGate::IsOpen() const {
  return Panel && Panel->activeSelf() && waiting_ != nullptr;
}

void ParentGate::Reflect(engine::FieldVisitor& v) {
  v.Field("Enabled", Enabled);
  v.Field("Entered", Entered);
}
