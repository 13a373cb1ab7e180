#pragma once
// Parameter names every character animation set declares.
struct CharacterAnimationKeyVesmar {
  static constexpr const char* AttackType = "AttackType";        // integer: attack variant
  static constexpr const char* StateType = "StateType";          // integer: CharacterAnimStateVesmar
  static constexpr const char* OnChangeState = "OnChangeState";  // trigger: fired on every change
};
