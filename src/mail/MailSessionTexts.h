#pragma once

#include <string_view>

// The mail session's log entries and status texts, shared by its parts.
namespace dorimo::texts {

// The log (kept hidden in the window).
inline constexpr std::u16string_view kSocketFailed = u"ソケットの作成に失敗しました";
inline constexpr std::u16string_view kConnectingPop = u"POP接続中・・・";
inline constexpr std::u16string_view kConnectingSmtp = u"SMTP接続中・・・";
inline constexpr std::u16string_view kConnectFailed = u"接続に失敗しました";
inline constexpr std::u16string_view kConnected = u"接続しました";
inline constexpr std::u16string_view kSendFailed = u"データ送信エラー";
inline constexpr std::u16string_view kMessageUnreadable = u"メールデータ読み取りエラー";
inline constexpr std::u16string_view kConnectionEnded = u"接続終了";
inline constexpr std::u16string_view kTimedOut = u"タイムアウト";
inline constexpr std::u16string_view kUnsafeJob = u"改行を含む宛先やユーザー名は送信できません";
inline constexpr std::u16string_view kBadAddress = u"メールアドレスとして送れない宛先があります";
inline constexpr std::u16string_view kTlsFailed = u"TLSの接続に失敗しました";
inline constexpr std::u16string_view kTlsDone = u"TLSで接続しました";
inline constexpr std::u16string_view kPlainRefused = u"暗号化されない接続には送信しません";

// The status of each stage (U+3000 pads stages 7 to 11).
inline constexpr std::u16string_view kPopConnecting = u"POP接続中";
inline constexpr std::u16string_view kPopUser = u"POPログオン中";
inline constexpr std::u16string_view kPopPass = u"POP認証中";
inline constexpr std::u16string_view kPopQuit = u"POP切断中";
inline constexpr std::u16string_view kSmtpConnecting = u"SMTP接続中";
inline constexpr std::u16string_view kSmtpAfterPop = u"SMTP 応答";
inline constexpr std::u16string_view kSmtpHelo = u"SMTP応答";
inline constexpr std::u16string_view kSmtpFrom = u"SMTP送信中　　　";
inline constexpr std::u16string_view kSmtpTo = u"SMTP送信中・　　";
inline constexpr std::u16string_view kSmtpCc = u"SMTP送信中…　　";
inline constexpr std::u16string_view kSmtpData = u"SMTP送信中・・　";
inline constexpr std::u16string_view kSmtpSending = u"SMTP送信中 ";  // and the bytes sent
inline constexpr std::u16string_view kSmtpMail = u"SMTP送信中・・・";
inline constexpr std::u16string_view kSmtpQuit = u"SMTP切断中";
inline constexpr std::u16string_view kDone = u"完了";

}  // namespace dorimo::texts
