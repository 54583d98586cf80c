// ParentGate: a grown-ups' task before the game leaves a child's hands: before an outside
// link opens, before the consent panel reopens, before the painting is copied out. The panel
// names three digits in words ("seven, two, five") over a keypad of the digits 1 to 9; tapping
// them in order passes, and the guarded step then runs as it would have without the gate. A
// wrong key or the close button abandons: the step never runs. A
// pre-reader cannot read the words, and random taps pass one opening in 729.
// With the gate off (the edition's ParentGate false) every step runs at once.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/core/single_instance.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class ParentGate : public engine::SingleInstance<ParentGate> {
public:
  static constexpr int kDigits = 3;

  bool Enabled = false;                  // the edition's ParentGate
  std::string Language = "en";           // of the words: "en", "fr", "de" or "es"
  engine::SceneObject* Panel = nullptr;  // the dialog's backdrop, hidden while closed
  engine::Text* Prompt = nullptr;        // shows the digits in words
  std::array<int, kDigits> Expected{};   // the digits asked for, in order
  int Entered = 0;                       // how many of them were tapped so far

  // Runs `step` now when the gate is off; otherwise opens the task and runs it once passed.
  // A second Guard while the task is open replaces the waiting step.
  void Guard(std::function<void()> step);
  // Runs `step` through the live gate, or at once when there is none.
  static void Through(std::function<void()> step);

  // Bound to the keypad's keys (1 to 9) and to the close button.
  void Key(int digit);
  void Abandon();

  bool IsOpen() const;
  // "Grown-ups: tap seven, two, five" for the digits, in the language (English when the game
  // does not have it).
  static std::string PromptFor(const std::array<int, kDigits>& digits, const std::string& language);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  // Installs (and removes) the gate every outside address passes.
  void Awake() override;
  void OnDestroy() override;

private:
  void Close();
  std::function<void()> waiting_;
};
