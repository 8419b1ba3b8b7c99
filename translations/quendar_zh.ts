<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="de_DE">
<context>
    <name>TCaptureGroup</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Sitzung aufzeichnen</source>
        <translation>录制会话</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnungen (*.qcap)</source>
        <translation>会话录制文件 (*.qcap)</translation>
    </message>
    <message>
        <source>Nicht aufgezeichnet: %1 ist keine gewöhnliche Datei</source>
        <translation>未录制：%1 不是普通文件</translation>
    </message>
    <message>
        <source>Nicht aufgezeichnet: %1 (%2)</source>
        <translation>未录制：%1（%2）</translation>
    </message>
    <message>
        <source>%1: %2, %3 verloren</source>
        <translation>%1：%2，丢失 %3</translation>
    </message>
    <message>
        <source>Beendet: %1, %2, %3 verloren</source>
        <translation>已结束：%1，%2，丢失 %3</translation>
    </message>
    <message>
        <source>Schreibfehler: %1</source>
        <translation>写入错误：%1</translation>
    </message>
    <message>
        <source>Sitzung</source>
        <translation>会话</translation>
    </message>
</context>
<context>
    <name>TConnectionStatus</name>
    <message>
        <source>Getrennt</source>
        <translation>已断开</translation>
    </message>
    <message>
        <source>Verbinden...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Verbunden</source>
        <translation>已连接</translation>
    </message>
</context>
<context>
    <name>TConsolePage</name>
    <message>
        <source>Konsole</source>
        <translation>控制台</translation>
    </message>
    <message>
        <source>Konsole aktiv</source>
        <translation>启用控制台</translation>
    </message>
    <message>
        <source>Dateiaufzeichnung</source>
        <translation>文件记录</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Anzeige Löschen</source>
        <translation>清空显示</translation>
    </message>
    <message>
        <source>Schrift</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Schriftfarbe</source>
        <translation>字体颜色</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Aufzeichnung</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Datei...</source>
        <translation>文件...</translation>
    </message>
    <message>
        <source>Zeilenumbrüche werden mit &quot;\n&quot; erzeugt.</source>
        <translation>用 &quot;\n&quot; 换行。</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>文件</translation>
    </message>
</context>
<context>
    <name>TConsoleSheet</name>
    <message>
        <source>Konsole</source>
        <translation>控制台</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>Über Quendar</source>
        <translation>关于 Quendar</translation>
    </message>
    <message>
        <source>Quendar - Vorversion</source>
        <translation>Quendar - 预览版</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Datum: </source>
        <translation>日期：</translation>
    </message>
</context>
<context>
    <name>TInterfaceSheet</name>
    <message>
        <source>Keine Schnittstellen verfügbar</source>
        <translation>没有可用的接口</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnungen (*.qcap)</source>
        <translation>会话录制文件 (*.qcap)</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Neu</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Konsole</source>
        <translation>控制台</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>接口</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Über Quendar</source>
        <translation>关于 Quendar</translation>
    </message>
</context>
<context>
    <name>TPBCom</name>
    <message>
        <source>Serielle Schnittstelle</source>
        <translation>串行接口</translation>
    </message>
</context>
<context>
    <name>TPBMQTT</name>
    <message>
        <source>MQTT-Broker</source>
        <translation>MQTT 代理</translation>
    </message>
    <message>
        <source>Werte</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Befehle</source>
        <translation>命令</translation>
    </message>
</context>
<context>
    <name>TPBReplay</name>
    <message>
        <source>Wiedergabe</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Schleife</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>%1 gesendet (verworfen)</source>
        <translation>已发送 %1（已丢弃）</translation>
    </message>
</context>
<context>
    <name>TPBTCP</name>
    <message>
        <source>TCP-Server</source>
        <translation>TCP 服务器</translation>
    </message>
    <message>
        <source>TCP-Client</source>
        <translation>TCP 客户端</translation>
    </message>
    <message>
        <source>Gegenstellen: %1</source>
        <translation>远端：%1</translation>
    </message>
    <message>
        <source>abgewiesen: %1</source>
        <translation>已拒绝：%1</translation>
    </message>
</context>
<context>
    <name>TPBUDP</name>
    <message>
        <source>IP/UDP Socket</source>
        <translation>IP/UDP 套接字</translation>
    </message>
</context>
<context>
    <name>TPasswordPrompt</name>
    <message>
        <source>Passwort</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Passwort für %1 bei %2:</source>
        <translation>%2 上 %1 的密码：</translation>
    </message>
</context>
<context>
    <name>TPortSettingsForm</name>
    <message>
        <source>Kanalfilter</source>
        <translation>通道过滤器</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Bereich 1</source>
        <translation>范围 1</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Bereich 2</source>
        <translation>范围 2</translation>
    </message>
    <message>
        <source>Verfügbare Schnittstellen</source>
        <translation>可用接口</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Datenbit</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>Parität</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>Stoppbit</source>
        <translation>停止位</translation>
    </message>
    <message>
        <source>IP-Adresse</source>
        <translation>IP 地址</translation>
    </message>
    <message>
        <source>Eigene Adresse</source>
        <translation>本地地址</translation>
    </message>
    <message>
        <source>Gegenstelle</source>
        <translation>远端</translation>
    </message>
    <message>
        <source>Datagramme jedes Absenders annehmen (nicht nur der Gegenstelle)</source>
        <translation>接受任何发送方的数据报（不仅是远端）</translation>
    </message>
    <message>
        <source>Rolle</source>
        <translation>角色</translation>
    </message>
    <message>
        <source>Als Server</source>
        <translation>作为服务器</translation>
    </message>
    <message>
        <source>Gegenstellen höchstens</source>
        <translation>远端最多</translation>
    </message>
    <message>
        <source>nur von</source>
        <translation>仅来自</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>代理</translation>
    </message>
    <message>
        <source>Client-ID</source>
        <translation>客户端 ID</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Passwortdatei</source>
        <translation>密码文件</translation>
    </message>
    <message>
        <source>CA-Zertifikat</source>
        <translation>CA 证书</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Thema ein</source>
        <translation>输入主题</translation>
    </message>
    <message>
        <source>Thema aus</source>
        <translation>输出主题</translation>
    </message>
    <message>
        <source>QoS</source>
        <translation>QoS</translation>
    </message>
    <message>
        <source>Aufzeichnung</source>
        <translation>会话录制文件</translation>
    </message>
    <message>
        <source>Andere Datei...</source>
        <translation>其他文件...</translation>
    </message>
    <message>
        <source>Nach einem Abbruch jede Sekunde neu verbinden</source>
        <translation>中断后每秒重新连接</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Gerade</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <source>Ungerade</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <source>Markierung</source>
        <translation>标记</translation>
    </message>
    <message>
        <source>Leerzeichen</source>
        <translation>空格</translation>
    </message>
    <message>
        <source>Client (verbindet sich mit dem Gerät)</source>
        <translation>客户端（连接到设备）</translation>
    </message>
    <message>
        <source>Server (Geräte verbinden sich)</source>
        <translation>服务器（设备连接到此）</translation>
    </message>
    <message>
        <source>Befehle (Rahmen)</source>
        <translation>命令（帧）</translation>
    </message>
    <message>
        <source>Werte (ein Thema je Kanal)</source>
        <translation>数值（每通道一个主题）</translation>
    </message>
</context>
<context>
    <name>TReplayControls</name>
    <message>
        <source>Weiter</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Schleife</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>结束</translation>
    </message>
</context>
<context>
    <name>TReplayGroup</name>
    <message>
        <source>Wiedergabe</source>
        <translation>回放</translation>
    </message>
</context>
<context>
    <name>TRibbon</name>
    <message>
        <source>Instrumente</source>
        <translation>仪表</translation>
    </message>
    <message>
        <source>Werte löschen</source>
        <translation>清除数值</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Vollfenster</source>
        <translation>全窗口</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Kompilierstatus</source>
        <translation>编译状态</translation>
    </message>
    <message>
        <source>Manuelle Befehle</source>
        <translation>手动命令</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Instrumente Hinzufügen</source>
        <translation>添加仪表</translation>
    </message>
    <message>
        <source>Hilfsmittel</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Kanalliste</source>
        <translation>通道列表</translation>
    </message>
    <message>
        <source>Schnittstelle Hinzufügen</source>
        <translation>添加接口</translation>
    </message>
    <message>
        <source>Serielle</source>
        <translation>串行接口</translation>
    </message>
    <message>
        <source>UDP-Verbindung</source>
        <translation>UDP 连接</translation>
    </message>
    <message>
        <source>TCP-Verbindung</source>
        <translation>TCP 连接</translation>
    </message>
    <message>
        <source>MQTT-Broker</source>
        <translation>MQTT 代理</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Verbindungstest</source>
        <translation>连接测试</translation>
    </message>
    <message>
        <source>Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).</source>
        <translation>可以设置多个接口。启用通道过滤器后，只接收（输入）和发送（输出）通道位于指定范围内的命令。通道 #0 至 #49 为广播通道（不受过滤）。</translation>
    </message>
</context>
<context>
    <name>TRibbonBuilder</name>
    <message>
        <source>Schnittstelle</source>
        <translation>接口</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>断开</translation>
    </message>
</context>
<context>
    <name>TRunSheet</name>
    <message>
        <source>Nach Vorne</source>
        <translation>移到最前</translation>
    </message>
    <message>
        <source>Nach Hinten</source>
        <translation>移到最后</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>TTermPage</name>
    <message>
        <source>Terminal</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>Terminal aktiv</source>
        <translation>启用终端</translation>
    </message>
    <message>
        <source>Terminalschnittstelle:</source>
        <translation>终端接口：</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Anzeige Löschen</source>
        <translation>清空显示</translation>
    </message>
    <message>
        <source>Anhalten</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Mitschnitt</source>
        <translation>捕获</translation>
    </message>
    <message>
        <source>Datei...</source>
        <translation>文件...</translation>
    </message>
    <message>
        <source>Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in &quot;Terminalschnittstelle&quot; ausgewählten Schnittstelle an. Gültige Befehle dieser Schnittstelle werden im rechten Fenster aufgelistet. Das &apos;x&apos; zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde.</source>
        <translation>启用后，终端显示在“终端接口”中所选接口收到的全部字符。该接口的有效命令列在右侧窗口中。“x”表示该命令已转交给仪表。</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>»%1« gibt es schon. Anhängen (mit einer Kopfzeile mit Datum, Uhrzeit und Schnittstelle) oder überschreiben?</source>
        <translation>“%1”已存在。追加（附带包含日期、时间和接口的标题行）还是覆盖？</translation>
    </message>
    <message>
        <source>Anhängen</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Überschreiben</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Datenträger voll</source>
        <translation>磁盘已满</translation>
    </message>
    <message>
        <source>Schreibfehler</source>
        <translation>写入错误</translation>
    </message>
    <message>
        <source>%1 Bytes nicht geschrieben (%2)</source>
        <translation>%1 字节未写入（%2）</translation>
    </message>
</context>
<context>
    <name>TTerminalSheet</name>
    <message>
        <source>Gefilterte Befehle</source>
        <translation>已过滤的命令</translation>
    </message>
    <message>
        <source>verarbeitet</source>
        <translation>已处理</translation>
    </message>
</context>
<context>
    <name>TViewMode</name>
    <message>
        <source>Verbinden</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>Ansicht verlassen</source>
        <translation>退出视图</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>退出程序</translation>
    </message>
</context>
<context>
    <name>uchanneltable</name>
    <message>
        <source>Verwendete Eingangskanäle</source>
        <translation>已使用的输入通道</translation>
    </message>
    <message>
        <source>Verwendete Ausgangskanäle</source>
        <translation>已使用的输出通道</translation>
    </message>
    <message>
        <source>empfangen</source>
        <translation>已接收</translation>
    </message>
    <message>
        <source>Seit dem Verbinden empfangene Kanäle</source>
        <translation>连接以来接收到的通道</translation>
    </message>
    <message>
        <source>Anzeigen erzeugen</source>
        <translation>创建显示</translation>
    </message>
    <message>
        <source>mit Zeitdiagramm</source>
        <translation>附带时间图表</translation>
    </message>
    <message>
        <source>Kanal %1</source>
        <translation>通道 %1</translation>
    </message>
</context>
<context>
    <name>uchartplot</name>
    <message>
        <source>Daten exportieren…</source>
        <translation>导出数据…</translation>
    </message>
</context>
<context>
    <name>ufilehandling</name>
    <message>
        <source>Fehler beim Speichern: Datei kann nicht geöffnet werden.</source>
        <translation>保存时出错：无法打开文件。</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Quendar Projekt (*.qndr)</source>
        <translation>Quendar 项目 (*.qndr)</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>Änderungen an »%1« speichern?</source>
        <translation>是否保存对“%1”的更改？</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>找不到文件</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei (Pipe, Gerät oder Ordner)</source>
        <translation>不是普通文件（管道、设备或文件夹）</translation>
    </message>
    <message>
        <source>keine Leseberechtigung</source>
        <translation>没有读取权限</translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>die Datei ist leer</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>keine Projektdatei (Zeile %1 beginnt keinen Abschnitt)</source>
        <translation>不是项目文件（第 %1 行不是节的开头）</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei &quot;%1&quot;: %2</source>
        <translation>打开文件“%1”时出错：%2</translation>
    </message>
    <message>
        <source>»%1« geladen, %2 beschädigte Zeilen übersprungen</source>
        <translation>已加载“%1”，跳过了 %2 行损坏的内容</translation>
    </message>
</context>
<context>
    <name>ufileproblem</name>
    <message>
        <source>keine gewöhnliche Datei (Pipe, Gerät oder Ordner), Aufzeichnung aus</source>
        <translation>不是普通文件（管道、设备或文件夹），记录已关闭</translation>
    </message>
    <message>
        <source>Ordner nicht gefunden, Aufzeichnung aus</source>
        <translation>未找到文件夹，记录已关闭</translation>
    </message>
    <message>
        <source>keine Schreibberechtigung, Aufzeichnung aus</source>
        <translation>没有写入权限，记录已关闭</translation>
    </message>
    <message>
        <source>kann nicht geöffnet werden, Aufzeichnung aus</source>
        <translation>无法打开，记录已关闭</translation>
    </message>
</context>
<context>
    <name>uinstruments</name>
    <message>
        <source>Analogeanzeige/-schieber</source>
        <translation>模拟显示/滑块</translation>
    </message>
    <message>
        <source>Numerische Anzeige</source>
        <translation>数字显示</translation>
    </message>
    <message>
        <source>Zeitdiagramm</source>
        <translation>时间图</translation>
    </message>
    <message>
        <source>Mehrfachzeitdiagramm</source>
        <translation>多曲线时间图</translation>
    </message>
    <message>
        <source>Dateirekorder</source>
        <translation>文件记录器</translation>
    </message>
    <message>
        <source>E/A-Kanal</source>
        <translation>输入/输出通道</translation>
    </message>
    <message>
        <source>Balkenanzeige</source>
        <translation>条形图</translation>
    </message>
    <message>
        <source>Numerische Ausgabe</source>
        <translation>数字输出</translation>
    </message>
    <message>
        <source>Fernanzeige</source>
        <translation>远程标签</translation>
    </message>
    <message>
        <source>Zeichenausgabe</source>
        <translation>字符串发送</translation>
    </message>
    <message>
        <source>Taster</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>LED-Anzeige</source>
        <translation>LED 指示灯</translation>
    </message>
    <message>
        <source>Bildanzeige</source>
        <translation>图片显示</translation>
    </message>
    <message>
        <source>Schaltleiste</source>
        <translation>开关条</translation>
    </message>
    <message>
        <source>XY-Diagramm</source>
        <translation>XY 图</translation>
    </message>
</context>
<context>
    <name>ulangstrings</name>
    <message>
        <source>Analog/Digital</source>
        <translation>模拟/数字</translation>
    </message>
    <message>
        <source>Diagramme</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Textinstrumente</source>
        <translation>文本仪表</translation>
    </message>
    <message>
        <source>Schaltinstrumente</source>
        <translation>开关仪表</translation>
    </message>
    <message>
        <source>Optische Instr.</source>
        <translation>可视仪表</translation>
    </message>
    <message>
        <source>Erweiterte Instr.</source>
        <translation>扩展仪表</translation>
    </message>
</context>
<context>
    <name>uportfailuretext</name>
    <message>
        <source>Port %1 ist bereits belegt</source>
        <translation>端口 %1 已被占用</translation>
    </message>
    <message>
        <source>Port bereits belegt</source>
        <translation>端口已被占用</translation>
    </message>
    <message>
        <source>Adresse %1 ist an diesem Rechner nicht vorhanden</source>
        <translation>本机上不存在地址 %1</translation>
    </message>
    <message>
        <source>Adresse nicht vorhanden</source>
        <translation>地址不存在</translation>
    </message>
    <message>
        <source>Eigene Adresse &quot;%1&quot; ist keine IPv4-Adresse</source>
        <translation>本地地址“%1”不是 IPv4 地址</translation>
    </message>
    <message>
        <source>Adresse ungültig</source>
        <translation>地址无效</translation>
    </message>
    <message>
        <source>Port &quot;%1&quot; ist keine Portnummer (0 bis 65535)</source>
        <translation>端口“%1”不是有效的端口号（0 至 65535）</translation>
    </message>
    <message>
        <source>Port ungültig</source>
        <translation>端口无效</translation>
    </message>
    <message>
        <source>Gegenstelle &quot;%1&quot; ist keine IPv4-Adresse</source>
        <translation>远端地址“%1”不是 IPv4 地址</translation>
    </message>
    <message>
        <source>Gegenstelle ungültig</source>
        <translation>远端无效</translation>
    </message>
    <message>
        <source>Port der Gegenstelle &quot;%1&quot; ist keine Portnummer (0 bis 65535)</source>
        <translation>远端端口“%1”不是有效的端口号（0 至 65535）</translation>
    </message>
    <message>
        <source>Port %1: keine Berechtigung (Ports unter 1024)</source>
        <translation>端口 %1：没有权限（1024 以下的端口）</translation>
    </message>
    <message>
        <source>keine Berechtigung</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>%1: Gerät nicht gefunden</source>
        <translation>%1：未找到设备</translation>
    </message>
    <message>
        <source>Gerät nicht gefunden</source>
        <translation>未找到设备</translation>
    </message>
    <message>
        <source>%1: keine Berechtigung (Gruppe dialout?)</source>
        <translation>%1：没有权限（dialout 组？）</translation>
    </message>
    <message>
        <source>%1: wird von einem anderen Programm benutzt</source>
        <translation>%1：正被其他程序使用</translation>
    </message>
    <message>
        <source>Gerät belegt</source>
        <translation>设备忙</translation>
    </message>
    <message>
        <source>%1: ist keine serielle Schnittstelle</source>
        <translation>%1：不是串行接口</translation>
    </message>
    <message>
        <source>keine serielle Schnittstelle</source>
        <translation>不是串行接口</translation>
    </message>
    <message>
        <source>%1: Einstellungen werden nicht unterstützt</source>
        <translation>%1：不支持这些设置</translation>
    </message>
    <message>
        <source>Einstellungen nicht unterstützt</source>
        <translation>不支持这些设置</translation>
    </message>
    <message>
        <source>%1: Verbindung unterbrochen (Gerät entfernt?)</source>
        <translation>%1：连接中断（设备已拔出？）</translation>
    </message>
    <message>
        <source>Gerät entfernt?</source>
        <translation>设备已拔出？</translation>
    </message>
    <message>
        <source>%1: Verbindung abgewiesen (nimmt dort niemand Verbindungen an?)</source>
        <translation>%1：连接被拒绝（对方是否在接受连接？）</translation>
    </message>
    <message>
        <source>Verbindung abgewiesen</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>Rechner &quot;%1&quot; nicht gefunden</source>
        <translation>找不到主机“%1”</translation>
    </message>
    <message>
        <source>Rechner nicht gefunden</source>
        <translation>找不到主机</translation>
    </message>
    <message>
        <source>%1: kein Weg zum Rechner (Netz nicht erreichbar)</source>
        <translation>%1：没有到主机的路由（网络不可达）</translation>
    </message>
    <message>
        <source>Rechner nicht erreichbar</source>
        <translation>主机不可达</translation>
    </message>
    <message>
        <source>%1: keine Antwort (Zeit abgelaufen)</source>
        <translation>%1：无应答（超时）</translation>
    </message>
    <message>
        <source>keine Antwort</source>
        <translation>无应答</translation>
    </message>
    <message>
        <source>%1: Verbindung von der Gegenstelle beendet</source>
        <translation>%1：连接已被远端关闭</translation>
    </message>
    <message>
        <source>von der Gegenstelle beendet</source>
        <translation>已被远端关闭</translation>
    </message>
    <message>
        <source>Gegenstelle %1 ist die eigene Adresse: jeder Befehl käme zurück (anderen Port wählen)</source>
        <translation>远端 %1 是本接口自己的地址：每条命令都会返回（请选择其他端口）</translation>
    </message>
    <message>
        <source>sendet an sich selbst</source>
        <translation>发送给自身</translation>
    </message>
    <message>
        <source>%1: Broker nicht erreichbar (läuft dort ein MQTT-Broker?)</source>
        <translation>%1：无法连接代理（那里是否运行着 MQTT 代理？）</translation>
    </message>
    <message>
        <source>Broker nicht erreichbar</source>
        <translation>无法连接代理</translation>
    </message>
    <message>
        <source>%1: der Broker hat die Verbindung abgelehnt</source>
        <translation>%1：代理拒绝了连接</translation>
    </message>
    <message>
        <source>vom Broker abgelehnt</source>
        <translation>被代理拒绝</translation>
    </message>
    <message>
        <source>Benutzer &quot;%1&quot;: vom Broker nicht zugelassen (Benutzer oder Passwort falsch?)</source>
        <translation>用户“%1”：代理未授权（用户名或密码错误？）</translation>
    </message>
    <message>
        <source>nicht zugelassen</source>
        <translation>未授权</translation>
    </message>
    <message>
        <source>Thema &quot;%1&quot;: vom Broker nicht erlaubt</source>
        <translation>主题“%1”：代理不允许</translation>
    </message>
    <message>
        <source>Thema nicht erlaubt</source>
        <translation>主题不允许</translation>
    </message>
    <message>
        <source>%1: sichere Verbindung fehlgeschlagen (Zertifikat nicht anerkannt?)</source>
        <translation>%1：安全连接失败（证书未被认可？）</translation>
    </message>
    <message>
        <source>TLS fehlgeschlagen</source>
        <translation>TLS 失败</translation>
    </message>
    <message>
        <source>Passwortdatei %1 nicht gefunden</source>
        <translation>未找到密码文件 %1</translation>
    </message>
    <message>
        <source>Passwortdatei fehlt</source>
        <translation>缺少密码文件</translation>
    </message>
    <message>
        <source>Passwortdatei %1 ist keine gewöhnliche Datei</source>
        <translation>密码文件 %1 不是普通文件</translation>
    </message>
    <message>
        <source>Passwortdatei ungültig</source>
        <translation>密码文件无效</translation>
    </message>
    <message>
        <source>Passwortdatei %1 ist für andere lesbar (nur der Besitzer darf sie lesen: chmod 600)</source>
        <translation>密码文件 %1 可被他人读取（只允许所有者读取：chmod 600）</translation>
    </message>
    <message>
        <source>Passwortdatei für andere lesbar</source>
        <translation>密码文件可被他人读取</translation>
    </message>
    <message>
        <source>Passwortdatei %1 kann nicht gelesen werden oder ist leer</source>
        <translation>密码文件 %1 无法读取或为空</translation>
    </message>
    <message>
        <source>Passwortdatei nicht lesbar</source>
        <translation>密码文件不可读</translation>
    </message>
    <message>
        <source>Benutzer &quot;%1&quot;: kein Passwort (ohne Fenster nur aus einer Passwortdatei)</source>
        <translation>用户“%1”：没有密码（无窗口时只能来自密码文件）</translation>
    </message>
    <message>
        <source>kein Passwort</source>
        <translation>没有密码</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 kann nicht gelesen werden (%2)</source>
        <translation>无法读取会话录制 %1（%2）</translation>
    </message>
    <message>
        <source>Aufzeichnung nicht lesbar</source>
        <translation>录制不可读</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 ist keine gewöhnliche Datei</source>
        <translation>会话录制 %1 不是普通文件</translation>
    </message>
    <message>
        <source>keine Datei</source>
        <translation>不是文件</translation>
    </message>
    <message>
        <source>%1 ist keine Sitzungsaufzeichnung (.qcap)</source>
        <translation>%1 不是会话录制（.qcap）</translation>
    </message>
    <message>
        <source>keine Sitzungsaufzeichnung</source>
        <translation>不是会话录制</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 stammt aus einer neueren Programmversion</source>
        <translation>会话录制 %1 来自更新的程序版本</translation>
    </message>
    <message>
        <source>neueres Format</source>
        <translation>更新的格式</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 ist beschädigt (Kopf unvollständig)</source>
        <translation>会话录制 %1 已损坏（文件头不完整）</translation>
    </message>
    <message>
        <source>Aufzeichnung beschädigt</source>
        <translation>录制已损坏</translation>
    </message>
    <message>
        <source>%1: Fehler %2 (%3)</source>
        <translation>%1：错误 %2（%3）</translation>
    </message>
    <message>
        <source>Fehler %1</source>
        <translation>错误 %1</translation>
    </message>
    <message>
        <source>Wiedergabe %1</source>
        <translation>回放 %1</translation>
    </message>
    <message>
        <source>Verbindung abgebrochen: %1 – %2</source>
        <translation>连接中断：%1 – %2</translation>
    </message>
    <message>
        <source>Verbindung fehlgeschlagen: %1 – %2</source>
        <translation>连接失败：%1 – %2</translation>
    </message>
    <message>
        <source>%1 Datagramme von %2 abgewiesen (nicht die Gegenstelle)</source>
        <translation>已拒绝来自 %2 的 %1 个数据报（不是远端地址）</translation>
    </message>
</context>
<context>
    <name>upropertyeditor</name>
    <message>
        <source>Eingang</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Bilddatei auswählen</source>
        <translation>选择图片文件</translation>
    </message>
    <message>
        <source>Bildformate (*.png *.bmp *.jpg *.jpeg)</source>
        <translation>图片格式 (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
</context>
<context>
    <name>uqdanalogdisp</name>
    <message>
        <source>Analoganzeige/-schieber</source>
        <translation>模拟显示/滑块</translation>
    </message>
    <message>
        <source>Numerischen Wert</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Skalenbeschriftung</source>
        <translation>刻度标注</translation>
    </message>
    <message>
        <source>Nachkommastellen</source>
        <translation>小数位数</translation>
    </message>
    <message>
        <source>Feste Kommastellen</source>
        <translation>固定小数位</translation>
    </message>
    <message>
        <source>Skalenbereich</source>
        <translation>刻度范围</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>主刻度</translation>
    </message>
    <message>
        <source>Feinteilung</source>
        <translation>细刻度</translation>
    </message>
    <message>
        <source>Skalenstärke</source>
        <translation>刻度线宽</translation>
    </message>
    <message>
        <source>Fein</source>
        <translation>细</translation>
    </message>
    <message>
        <source>Schritte Schieber</source>
        <translation>滑块步数</translation>
    </message>
    <message>
        <source>Zeigerfarbe</source>
        <translation>指针颜色</translation>
    </message>
    <message>
        <source>Skalenfarbe</source>
        <translation>刻度颜色</translation>
    </message>
    <message>
        <source>Skalenhintergrund</source>
        <translation>刻度背景</translation>
    </message>
    <message>
        <source>Zeigt den berechneten Eingangswert auf einer analogen Skala an (Modus Eingang) oder arbeitet als Schieberegler (Modus Ausgang), oder beides. Die Eingangswerte müssen numerische (&quot;F&quot;) Befehle sein.
Beispiel: Eingang #5 und Befehl #5F12; zeigen 12 auf der Skala an.</source>
        <translation>在模拟刻度上显示计算出的输入值（“输入”模式），或作为滑块使用（“输出”模式），或两者兼有。输入值必须是数值（“F”）命令。
示例：输入 #5 和命令 #5F12; 在刻度上显示 12。</translation>
    </message>
</context>
<context>
    <name>uqdbargraph</name>
    <message>
        <source>Balkenanzeige</source>
        <translation>条形图</translation>
    </message>
    <message>
        <source>Skalenbeschriftung</source>
        <translation>刻度标注</translation>
    </message>
    <message>
        <source>Skalenbereich</source>
        <translation>刻度范围</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Anzahl Stufen</source>
        <translation>级数</translation>
    </message>
    <message>
        <source>Stufenabstand</source>
        <translation>级间距</translation>
    </message>
    <message>
        <source>Randabstand</source>
        <translation>边距</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>Y=</source>
        <translation>Y=</translation>
    </message>
    <message>
        <source>Leuchteffekt</source>
        <translation>发光效果</translation>
    </message>
    <message>
        <source>Leuchtfarbe</source>
        <translation>发光颜色</translation>
    </message>
    <message>
        <source>Schattenfarbe</source>
        <translation>阴影颜色</translation>
    </message>
    <message>
        <source>Balkenhintergrund</source>
        <translation>条形背景</translation>
    </message>
    <message>
        <source>Die Balkenanzeige ist je nach Modus Anzeige oder Ausgabe. Als Ausgabe sendet sie den Wert, wenn die Maustaste losgelassen wird. Sie verarbeitet und sendet numerische (&quot;F&quot;) Werte.</source>
        <translation>条形图根据模式用作显示或输出。用作输出时，松开鼠标按键即发送数值。它处理并发送数值（“F”）命令。</translation>
    </message>
    <message>
        <source>Schatteneffekt</source>
        <translation>阴影效果</translation>
    </message>
</context>
<context>
    <name>uqdbutton</name>
    <message>
        <source>Taster</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>Ein-Aus-Signal</source>
        <translation>开/关信号</translation>
    </message>
    <message>
        <source>Beim Drücken des Tasters wird der Wert 1 als numerischer (&quot;F&quot;) Befehl gesendet. Im Modus &quot;Ein-Aus-Signal&quot; sendet das Drücken 1 und das Loslassen 0.
Beispiel: Ausgang #5 ergibt #5F1;</source>
        <translation>按下按钮时，数值 1 作为数值（“F”）命令发送。在“开/关信号”模式下，按下发送 1，松开发送 0。
示例：输出 #5 得到 #5F1;</translation>
    </message>
</context>
<context>
    <name>uqdcontrols</name>
    <message>
        <source>Abmaße</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Name Ausgang</source>
        <translation>输出名称</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Ein- und Ausgang</source>
        <translation>输入和输出</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>X =</source>
        <translation>X =</translation>
    </message>
    <message>
        <source>Y =</source>
        <translation>Y =</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Hintergrundfarbe</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>Rahmenfarbe</source>
        <translation>边框颜色</translation>
    </message>
    <message>
        <source>Rahmenbreite</source>
        <translation>边框宽度</translation>
    </message>
</context>
<context>
    <name>uqdfilerec</name>
    <message>
        <source>Dateirekorder</source>
        <translation>文件记录器</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Nummerierung</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Aufzeichnen</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Zeitstempel</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Dateiformat</source>
        <translation>文件格式</translation>
    </message>
    <message>
        <source>csv-kompatibel</source>
        <translation>兼容 CSV</translation>
    </message>
    <message>
        <source>Schreibt eingehende numerische Werte in Datei. Optional können die Werte durchnummeriert werden und/oder mit einem Zeitstempel (in Sekunden) versehen werden. Nach dem Öffnen des Projekts und nach &quot;Werte löschen&quot; wird die Datei überschrieben. Ansonsten werden bei mehrmaligem Verbinden die Werte jeweils angehängt.
Die Option &quot;csv-kompatibel&quot; ermöglicht eine Spaltentrennung beim Öffnen der Datei mit Tabellenkalkulationen.</source>
        <translation>将收到的数值写入文件。可选择为数值编号和/或加上时间戳（以秒计）。打开项目后以及执行“清除数值”后，文件将被覆盖；否则每次连接都会追加数值。
选项“兼容 CSV”使电子表格程序打开文件时能够分列。</translation>
    </message>
    <message>
        <source>Rekorder</source>
        <translation>记录器</translation>
    </message>
    <message>
        <source>Beim Ausführen</source>
        <translation>运行时</translation>
    </message>
    <message>
        <source>ausblenden</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Aufgezeichnete Zeilen: %1</source>
        <translation>已记录行数：%1</translation>
    </message>
</context>
<context>
    <name>uqdinout</name>
    <message>
        <source>Beim Ausführen</source>
        <translation>运行时</translation>
    </message>
    <message>
        <source>ausblenden</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise können von der Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte von einer Schnittstelle an die nächste weitergeleitet werden.
Wenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet.</source>
        <translation>收到的数值经计算后立即送往输出。这样可以由远端触发计算，也可以把数值从一个接口转发到另一个接口。
未指定输出时，输入仍会被计算。</translation>
    </message>
    <message>
        <source>E/A-Kanal</source>
        <translation>输入/输出通道</translation>
    </message>
</context>
<context>
    <name>uqdled</name>
    <message>
        <source>LED-Anzeige</source>
        <translation>LED 指示灯</translation>
    </message>
    <message>
        <source>Anzahl Farben</source>
        <translation>颜色数量</translation>
    </message>
    <message>
        <source>Nachtfarbe (=0)</source>
        <translation>熄灭颜色 (=0)</translation>
    </message>
    <message>
        <source>LeuchtFarbe (=%1)</source>
        <translation>颜色 (=%1)</translation>
    </message>
    <message>
        <source>Eine einzelne LED mit bis zu 10 Leuchtfarben, jede über ihren Index am Eingang wählbar: 0 zeigt die Nachtfarbe, 1 die erste Leuchtfarbe und so fort. Werte dazwischen wählen die nächsthöhere Farbe.</source>
        <translation>单个 LED，最多 10 种发光颜色，每种通过输入端的索引选择：0 显示熄灭颜色，1 显示第一种发光颜色，依此类推。介于其间的数值选择下一个更高的颜色。</translation>
    </message>
</context>
<context>
    <name>uqdmultitimechart</name>
    <message>
        <source>Mehrfach-Zeitdiagramm</source>
        <translation>多曲线时间图</translation>
    </message>
    <message>
        <source>Eingang Kanal %1</source>
        <translation>输入通道 %1</translation>
    </message>
    <message>
        <source>Farbe Messkurve %1</source>
        <translation>曲线 %1 颜色</translation>
    </message>
    <message>
        <source>Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die sich aus der jeweiligen Formel bestimmen. Eine ausgeschaltete Kurve wird weiter aufgezeichnet.</source>
        <translation>记录方式与时间图相同，但有四条曲线，每条由各自的表达式计算。关闭的曲线仍会继续记录。</translation>
    </message>
</context>
<context>
    <name>uqdnumericdisp</name>
    <message>
        <source>Numerische Digitalanzeige</source>
        <translation>数字显示</translation>
    </message>
    <message>
        <source>Nachkommastellen</source>
        <translation>小数位数</translation>
    </message>
    <message>
        <source>Feste Kommastellen</source>
        <translation>固定小数位</translation>
    </message>
    <message>
        <source>Zeigt die vom Eingangsausdruck berechnete Zahl an. Die Eingangswerte müssen numerische (&quot;F&quot;) Befehle sein.
Beispiel: Eingang #5+1 und Befehl #5F12,3;</source>
        <translation>显示由输入表达式计算出的数值。输入值必须是数值（“F”）命令。
示例：输入 #5+1 和命令 #5F12,3;</translation>
    </message>
</context>
<context>
    <name>uqdnumericout</name>
    <message>
        <source>Numerische Ausgabe</source>
        <translation>数字输出</translation>
    </message>
    <message>
        <source>Nur Ganzzahlen</source>
        <translation>仅限整数</translation>
    </message>
    <message>
        <source>Sendet Zahlen als numerische (&quot;F&quot;) Befehle an den angegebenen Kanal.
Beispiel: Ausgang #5 und Eingabe 12,3 ergeben den Befehl #5F12,3;</source>
        <translation>将数值作为数值（“F”）命令发送到指定通道。
示例：输出 #5 并输入 12,3，得到命令 #5F12,3;</translation>
    </message>
</context>
<context>
    <name>uqdpicture</name>
    <message>
        <source>Bildanzeige</source>
        <translation>图片显示</translation>
    </message>
    <message>
        <source>Bildmodus</source>
        <translation>图片模式</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>适应</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>Feste Breite</source>
        <translation>固定宽度</translation>
    </message>
    <message>
        <source>Feste Höhe</source>
        <translation>固定高度</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Anzahl Bilder</source>
        <translation>图片数量</translation>
    </message>
    <message>
        <source>Bilddatei (=%1)</source>
        <translation>图片文件 (=%1)</translation>
    </message>
    <message>
        <source>Anfangswert</source>
        <translation>初始值</translation>
    </message>
    <message>
        <source>Bildanzeige für PNG, BMP und JPG mit bis zu 10 Bildern, jedes über seinen Index am Eingang wählbar: 0 blendet das Instrument aus, 1 zeigt Bild 1 und so fort; Werte dazwischen werden aufgerundet. Bleibt der Eingang frei, zeigt das Instrument ein festes Bild.
Ein Name ohne Ordner wird neben der Projektdatei gesucht, ein Name mit &quot;:&quot; davor ist ein eingebautes Bild (&quot;:eingang&quot;).</source>
        <translation>支持 PNG、BMP 和 JPG 的图片显示，最多 10 张图片，每张通过输入端的索引选择：0 隐藏仪表，1 显示图片 1，依此类推；介于其间的数值向上取整。输入留空时，仪表显示一张固定图片。
不带文件夹的名称在项目文件旁查找；以“:”开头的名称为内置图片（“:eingang”）。</translation>
    </message>
    <message>
        <source>kein eingebautes Bild dieses Namens</source>
        <translation>没有此名称的内置图片</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei (Pipe, Gerät oder Ordner)</source>
        <translation>不是普通文件（管道、设备或文件夹）</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>未找到文件</translation>
    </message>
    <message>
        <source>Datei kann nicht geöffnet werden</source>
        <translation>无法打开文件</translation>
    </message>
    <message>
        <source>Datei größer als 50 MB</source>
        <translation>文件大于 50 MB</translation>
    </message>
    <message>
        <source>kein lesbares Bildformat (PNG, BMP, JPEG)</source>
        <translation>不是可读取的图片格式（PNG、BMP、JPEG）</translation>
    </message>
    <message>
        <source>Bild größer als 9000 × 9000 Pixel</source>
        <translation>图片大于 9000 × 9000 像素</translation>
    </message>
    <message>
        <source>Bild kann nicht gelesen werden</source>
        <translation>无法读取图片</translation>
    </message>
    <message>
        <source>Bildspeicher voll (512 MB für alle Bilder)</source>
        <translation>图片内存已满（所有图片共 512 MB）</translation>
    </message>
</context>
<context>
    <name>uqdremotelabel</name>
    <message>
        <source>Fernanzeige</source>
        <translation>远程标签</translation>
    </message>
    <message>
        <source>Zeigt die Zeichenkette (&quot;S&quot;), die auf dem im Eingang angegebenen Kanal ankommt.
Beispiel: Eingang #5 und Befehl #5SEins; zeigen &quot;Eins&quot;.</source>
        <translation>显示在输入所指定通道上收到的字符串（“S”）。
示例：输入 #5 和命令 #5SEins; 显示“Eins”。</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>空</translation>
    </message>
</context>
<context>
    <name>uqdstringsend</name>
    <message>
        <source>Zeichenausgabe</source>
        <translation>字符串发送</translation>
    </message>
    <message>
        <source>Farbe Schriftfeld</source>
        <translation>文本框颜色</translation>
    </message>
    <message>
        <source>Sendet eine beliebige, in das Textfeld eingegebene Zeichenkette an den als Ausgang angegebenen Kanal.
Beispiel: Text &quot;Test12&quot; und Ausgang #5 ergeben den Befehl #5STest12;</source>
        <translation>将在文本框中输入的任意字符串发送到输出所指定的通道。
示例：文本“Test12”和输出 #5 得到命令 #5STest12;</translation>
    </message>
</context>
<context>
    <name>uqdswitch</name>
    <message>
        <source>Schalterleiste</source>
        <translation>开关条</translation>
    </message>
    <message>
        <source>XOR - Radioleiste</source>
        <translation>XOR - 单选条</translation>
    </message>
    <message>
        <source>DIP-Schalter</source>
        <translation>DIP 开关</translation>
    </message>
    <message>
        <source>Schaltflächen</source>
        <translation>开关数</translation>
    </message>
    <message>
        <source>Beschriftung (=%1)</source>
        <translation>标签 (=%1)</translation>
    </message>
    <message>
        <source>Eine Leiste aus 1 bis 10 Schaltern, die beim Anklicken einen numerischen (&quot;F&quot;) Befehl an den Ausgangskanal sendet.

XOR - Radioleiste: genau ein Schalter ist gedrückt; gesendet wird seine Nummer (ab 0). Beispiel: Ausgang #5, der dritte Schalter von links oder oben sendet #5F2;

Schalterleiste: jeder Schalter schaltet für sich; gesendet wird seine Nummer und dahinter 1 (gedrückt) oder 0 (gelöst). Beispiel: der dritte Schalter sendet #5F20;, wenn er vorher gedrückt war, sonst #5F21;

DIP-Schalter: jeder Schalter schaltet für sich; gesendet wird die Summe von 2 hoch Nummer über alle gedrückten Schalter. Beispiel: Schalter 0 und 2 gedrückt ergeben 5 (= 1 + 4), also #5F5;</source>
        <translation>由 1 至 10 个开关组成的开关条，点击时向输出通道发送数值（“F”）命令。

XOR - 单选条：始终只有一个开关按下；发送其编号（从 0 开始）。示例：输出 #5，从左或从上数第三个开关发送 #5F2;

开关条：每个开关独立切换；发送其编号，后跟 1（按下）或 0（松开）。示例：第三个开关若原先按下则发送 #5F20;，否则发送 #5F21;

DIP 开关：每个开关独立切换；发送所有按下开关的 2 的编号次幂之和。示例：开关 0 和 2 按下得到 5（= 1 + 4），即 #5F5;</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>开</translation>
    </message>
</context>
<context>
    <name>uqdtimechart</name>
    <message>
        <source>Kurvenhintergrund</source>
        <translation>曲线背景</translation>
    </message>
    <message>
        <source>Speichergrenze erreicht: %1 älteste Messwerte verworfen</source>
        <translation>已达存储上限：已丢弃 %1 个最早的采样值</translation>
    </message>
    <message>
        <source>%1 Messwerte verloren (Anzeige zu lange blockiert)</source>
        <translation>丢失 %1 个采样值（显示阻塞过久）</translation>
    </message>
    <message>
        <source>Daten exportieren</source>
        <translation>导出数据</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <source>Die Datei konnte nicht geschrieben werden.</source>
        <translation>无法写入该文件。</translation>
    </message>
    <message>
        <source>Zeitdiagramm</source>
        <translation>时间图</translation>
    </message>
    <message>
        <source>Farbe Messkurve</source>
        <translation>曲线颜色</translation>
    </message>
    <message>
        <source>Zeichnet Zahlenwerte (&quot;F&quot;) auf, die sich aus der in Eingang definierten Berechnungsvorschrift bestimmen. Die Werte werden mit der Abtastperiode abgetastet, solange die Schnittstellen verbunden sind.
Mausrad: Zeitachse zoomen, Ziehen: verschieben, Doppelklick: wieder der neuesten Seite folgen.</source>
        <translation>记录由输入中定义的表达式计算出的数值（“F”）。接口连接期间，按采样周期进行采样。
鼠标滚轮：缩放时间轴；拖动：平移；双击：重新跟随最新数值。</translation>
    </message>
    <message>
        <source>Abtastperiode/Sek</source>
        <translation>采样周期/秒</translation>
    </message>
    <message>
        <source>Zeitskala X</source>
        <translation>时间刻度 X</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Werteskala Y</source>
        <translation>数值刻度 Y</translation>
    </message>
    <message>
        <source>Skalenteilung</source>
        <translation>刻度间隔</translation>
    </message>
    <message>
        <source>Zeit X</source>
        <translation>时间 X</translation>
    </message>
    <message>
        <source>Wert Y</source>
        <translation>数值 Y</translation>
    </message>
    <message>
        <source>Abtastung nicht gestartet: kein Thread verfügbar</source>
        <translation>采样未启动：没有可用的线程</translation>
    </message>
</context>
<context>
    <name>uqdxychart</name>
    <message>
        <source>Kurve %1</source>
        <translation>曲线 %1</translation>
    </message>
    <message>
        <source>XY-Diagramm</source>
        <translation>XY 图</translation>
    </message>
    <message>
        <source>Anzahl Kurven</source>
        <translation>曲线数量</translation>
    </message>
    <message>
        <source>Kurve %1 X</source>
        <translation>曲线 %1 X</translation>
    </message>
    <message>
        <source>Kurve %1 Y</source>
        <translation>曲线 %1 Y</translation>
    </message>
    <message>
        <source>Farbe Kurve %1</source>
        <translation>曲线 %1 颜色</translation>
    </message>
    <message>
        <source>Spur (Punkte)</source>
        <translation>轨迹（点数）</translation>
    </message>
    <message>
        <source>Bereich X</source>
        <translation>X 范围</translation>
    </message>
    <message>
        <source>Bereich Y</source>
        <translation>Y 范围</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>显示方式</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Linien</source>
        <translation>线</translation>
    </message>
    <message>
        <source>Zeichnet für jede Kurve den Wert Y über dem Wert X, beide im selben Augenblick mit der Abtastperiode abgetastet, solange die Schnittstellen verbunden sind. Die Spur hält die letzten Punkte.
Mausrad: zoomen, Ziehen: verschieben, Doppelklick: wieder die Bereiche zeigen.</source>
        <translation>为每条曲线绘制 Y 值相对 X 值的图形，两者在接口连接期间按采样周期于同一时刻采样。轨迹保留最新的点。
鼠标滚轮：缩放，拖动：平移，双击：重新显示范围。</translation>
    </message>
</context>
<context>
    <name>usheetbckgnd</name>
    <message>
        <source>Blatthintergrund</source>
        <translation>页面背景</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>运行模式</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>编辑模式</translation>
    </message>
    <message>
        <source>Bildmodus</source>
        <translation>图片模式</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>Feste Breite</source>
        <translation>固定宽度</translation>
    </message>
    <message>
        <source>Feste Höhe</source>
        <translation>固定高度</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Bilddatei</source>
        <translation>图片文件</translation>
    </message>
    <message>
        <source>Hintergrundfarben und Hintergrundbild.
Die Einstellungen beziehen sich nur auf das aktuelle Blatt. Weitere Blätter werden getrennt eingestellt.</source>
        <translation>背景颜色和背景图片。
这些设置只作用于当前页面，其他页面需分别设置。</translation>
    </message>
</context>
<context>
    <name>utableiste</name>
    <message>
        <source>Blatt</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Neues Blatt</source>
        <translation>新建页面</translation>
    </message>
    <message>
        <source>Blatt Löschen</source>
        <translation>删除页面</translation>
    </message>
    <message>
        <source>Nach Links</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Nach Rechts</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>重命名</translation>
    </message>
</context>
</TS>
