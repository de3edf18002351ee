/*
 * Holds the user-visible wording of a mail session in two groups, log entries and stage statuses,
 * each wrapped in Tr as a ScreenText. The SMTP phase hands the stage texts to Advance as its steps
 * go out.
 */
#pragma once

#include <string_view>

#include "platform/Translation.h"

// The mail session's log entries and status texts, shared by its parts.
namespace dorimo::texts {

// The log (kept hidden in the window).
inline constexpr ScreenText kSocketFailed = Tr(u"ソケットの作成に失敗しました");
inline constexpr ScreenText kConnectingPop = Tr(u"POP接続中・・・");
inline constexpr ScreenText kConnectingSmtp = Tr(u"SMTP接続中・・・");
inline constexpr ScreenText kConnectFailed = Tr(u"接続に失敗しました");
inline constexpr ScreenText kConnected = Tr(u"接続しました");
inline constexpr ScreenText kSendFailed = Tr(u"データ送信エラー");
inline constexpr ScreenText kMessageUnreadable = Tr(u"メールデータ読み取りエラー");
inline constexpr ScreenText kConnectionEnded = Tr(u"接続終了");
inline constexpr ScreenText kTimedOut = Tr(u"タイムアウト");
inline constexpr ScreenText kUnsafeJob = Tr(u"改行を含む宛先やユーザー名は送信できません");
inline constexpr ScreenText kBadAddress = Tr(u"メールアドレスとして送れない宛先があります");
inline constexpr ScreenText kTlsFailed = Tr(u"TLSの接続に失敗しました");
inline constexpr ScreenText kTlsDone = Tr(u"TLSで接続しました");
inline constexpr ScreenText kPlainRefused = Tr(u"暗号化されない接続には送信しません");

// The status of each stage (U+3000 pads stages 7 to 11).
inline constexpr ScreenText kPopConnecting = Tr(u"POP接続中");
inline constexpr ScreenText kPopUser = Tr(u"POPログオン中");
inline constexpr ScreenText kPopPass = Tr(u"POP認証中");
inline constexpr ScreenText kPopQuit = Tr(u"POP切断中");
inline constexpr ScreenText kSmtpConnecting = Tr(u"SMTP接続中");
inline constexpr ScreenText kSmtpAfterPop = Tr(u"SMTP 応答");
// Differs from kSmtpAfterPop only by the space before 応答, so the two are separate texts and not
// duplicates to merge.
inline constexpr ScreenText kSmtpHelo = Tr(u"SMTP応答");
// From here to kSmtpMail each fixed text ends in three full-width characters, dots first and
// U+3000 for the rest, so its length stays the same while the dots change.
inline constexpr ScreenText kSmtpFrom = Tr(u"SMTP送信中　　　");
inline constexpr ScreenText kSmtpTo = Tr(u"SMTP送信中・　　");
inline constexpr ScreenText kSmtpCc = Tr(u"SMTP送信中…　　");
inline constexpr ScreenText kSmtpData = Tr(u"SMTP送信中・・　");
// FillIn puts the running byte total in place of %s, so a translation has to keep that
// placeholder.
inline constexpr ScreenText kSmtpSending = Tr(u"SMTP送信中 %s");  // the bytes sent
inline constexpr ScreenText kSmtpMail = Tr(u"SMTP送信中・・・");
inline constexpr ScreenText kSmtpQuit = Tr(u"SMTP切断中");
// Shown when a 221 answers the quit, just before the session ends as delivered.
inline constexpr ScreenText kDone = Tr(u"完了");

}  // namespace dorimo::texts
