<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BenchView</name>
    <message>
        <source>Bus log</source>
        <translation>总线日志</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>Standard resistors</source>
        <translation>标准电阻</translation>
    </message>
</context>
<context>
    <name>BusLogPane</name>
    <message>
        <source>Save the bus log</source>
        <translation>保存总线日志</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Calibrator only</source>
        <translation>仅校准器</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Bus log filter</source>
        <translation>总线日志筛选</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Save as text...</source>
        <translation>另存为文本(&amp;S)...</translation>
    </message>
    <message>
        <source>Bus log</source>
        <translation>总线日志</translation>
    </message>
    <message>
        <source>The bridge library in use does not offer its exchange: no bus log.</source>
        <translation>当前使用的桥接库不提供通信数据：没有总线日志。</translation>
    </message>
    <message>
        <source>The bus log could not be written to %1.</source>
        <translation>无法将总线日志写入 %1。</translation>
    </message>
    <message>
        <source>Recorded since %1</source>
        <translation>记录始于 %1</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Bus log of %1 %2</source>
        <translation>%1 %2 的总线日志</translation>
    </message>
    <message>
        <source>Board: serial %1, firmware %2</source>
        <translation>板卡：序列号 %1，固件 %2</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>Recorded since: %1</source>
        <translation>记录始于：%1</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>保存于：%1</translation>
    </message>
    <message>
        <source>Shown: %1</source>
        <translation>显示：%1</translation>
    </message>
</context>
<context>
    <name>BusRecord</name>
    <message>
        <source>EEPROM programming wait, %1 ms</source>
        <translation>EEPROM 编程等待，%1 ms</translation>
    </message>
</context>
<context>
    <name>MeasuredPoints</name>
    <message>
        <source>No board chosen: no measured points.</source>
        <translation>未选择板卡：无测量点。</translation>
    </message>
    <message>
        <source>No calibration records at %1: no measured points.</source>
        <translation>%1 处没有校准记录：无测量点。</translation>
    </message>
    <message>
        <source>The calibration records cannot be read: %1</source>
        <translation>无法读取校准记录：%1</translation>
    </message>
    <message>
        <source>No calibration records of %1 at %2.</source>
        <translation>%2 处没有 %1 的校准记录。</translation>
    </message>
    <message>
        <source>No measured points: none of %1&apos;s records at %2 measured VCOM with this divider in %3-bit mode</source>
        <translation>无测量点：%2 处 %1 的记录中没有以此分压器在 %3 位模式下测量 VCOM 的记录</translation>
    </message>
    <message>
        <source>Measured: %1 from %2 of %3</source>
        <translation>测量值：%1，来自 %3 的 %2</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 个点</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 个点</translation>
    </message>
    <message>
        <source>1 record</source>
        <translation>1 条记录</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1 条记录</translation>
    </message>
    <message>
        <source>; %1 with another divider not drawn</source>
        <translation>；%1 使用其他分压器，未绘制</translation>
    </message>
</context>
<context>
    <name>RegisterPane</name>
    <message>
        <source>0x%1 (8-bit code %2, 7-bit code %3)</source>
        <translation>0x%1（8 位代码 %2，7 位代码 %3）</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>刷新(&amp;R)</translation>
    </message>
    <message>
        <source>Reads the DAC register (DAC-only access; the EEPROM is not touched)</source>
        <translation>读取 DAC 寄存器（仅 DAC 访问；不触及 EEPROM）</translation>
    </message>
    <message>
        <source>Access mode:</source>
        <translation>访问模式：</translation>
    </message>
    <message>
        <source>DAC register:</source>
        <translation>DAC 寄存器：</translation>
    </message>
    <message>
        <source>EEPROM:</source>
        <translation>EEPROM：</translation>
    </message>
    <message>
        <source>Board:</source>
        <translation>板卡：</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>DAC only (0x80)</source>
        <translation>仅 DAC (0x80)</translation>
    </message>
    <message>
        <source>EEPROM (0x00)</source>
        <translation>EEPROM (0x00)</translation>
    </message>
    <message>
        <source>unknown (0x%1)</source>
        <translation>未知 (0x%1)</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>已验证</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>未验证</translation>
    </message>
    <message>
        <source>no board</source>
        <translation>无板卡</translation>
    </message>
    <message>
        <source>serial %1, firmware %2</source>
        <translation>序列号 %1，固件 %2</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
</context>
<context>
    <name>SeriesPane</name>
    <message>
        <source>Exact</source>
        <translation>精确值</translation>
    </message>
    <message>
        <source>Resistor series</source>
        <translation>电阻系列</translation>
    </message>
    <message>
        <source>Series:</source>
        <translation>系列：</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>范围：</translation>
    </message>
    <message>
        <source>One code step:</source>
        <translation>每个代码步长：</translation>
    </message>
    <message>
        <source>The divider has no resistors of the series.</source>
        <translation>该分压器在此系列中没有对应电阻。</translation>
    </message>
    <message>
        <source>%1 ohm</source>
        <translation>%1 Ω</translation>
    </message>
    <message>
        <source>%1 V .. %2 V</source>
        <translation>%1 V .. %2 V</translation>
    </message>
    <message>
        <source>%1 mV</source>
        <translation>%1 mV</translation>
    </message>
    <message>
        <source>These parts no longer cover the wanted range %1 V .. %2 V.</source>
        <translation>这些元件已无法覆盖所需范围 %1 V .. %2 V。</translation>
    </message>
</context>
<context>
    <name>VcomPlot</name>
    <message>
        <source>VCOM against code</source>
        <translation>VCOM 随代码变化</translation>
    </message>
    <message>
        <source>The divider gives no finite VCOM.</source>
        <translation>该分压器得不到有限的 VCOM。</translation>
    </message>
    <message>
        <source>DCP code</source>
        <translation>DCP 代码</translation>
    </message>
    <message>
        <source>VCOM (V)</source>
        <translation>VCOM (V)</translation>
    </message>
    <message>
        <source>VOUTmax %1 V</source>
        <translation>VOUTmax %1 V</translation>
    </message>
    <message>
        <source>VOUTmin %1 V</source>
        <translation>VOUTmin %1 V</translation>
    </message>
    <message>
        <source>code %1: %2 V</source>
        <translation>代码 %1：%2 V</translation>
    </message>
    <message>
        <source>DCP code (hex)</source>
        <translation>DCP 代码（十六进制）</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>模型</translation>
    </message>
    <message>
        <source>Measured</source>
        <translation>测量值</translation>
    </message>
    <message>
        <source>Current code</source>
        <translation>当前代码</translation>
    </message>
</context>
<context>
    <name>VoltsEntry</name>
    <message>
        <source>Set VCOM:</source>
        <translation>设置 VCOM：</translation>
    </message>
    <message>
        <source>VCOM in volts</source>
        <translation>VCOM（伏）</translation>
    </message>
    <message>
        <source>volts</source>
        <translation>伏</translation>
    </message>
    <message>
        <source>Se&amp;t</source>
        <translation>设置(&amp;T)</translation>
    </message>
    <message>
        <source>Writes the code whose VCOM lies nearest, for the calculator&apos;s divider, to the DAC register (the EEPROM is not touched)</source>
        <translation>按计算器的分压器，将 VCOM 最接近的代码写入 DAC 寄存器（不触及 EEPROM）</translation>
    </message>
</context>
<context>
    <name>boardRecords</name>
    <message>
        <source>The records module %1 is of another version (%2, the program needs %3): no measured points.</source>
        <translation>记录模块 %1 的版本不同（%2，程序需要 %3）：无测量点。</translation>
    </message>
    <message>
        <source>The records module %1 cannot read records: no measured points.</source>
        <translation>记录模块 %1 无法读取记录：无测量点。</translation>
    </message>
    <message>
        <source>The records module is missing (looked for %1): no measured points.</source>
        <translation>缺少记录模块（查找位置 %1）：无测量点。</translation>
    </message>
    <message>
        <source>The records module %1 is damaged: %2. No measured points.</source>
        <translation>记录模块 %1 已损坏：%2。无测量点。</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Bench view</source>
        <translation>测试台视图(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Reset to defaults</source>
        <translation>恢复默认设置(&amp;R)</translation>
    </message>
    <message>
        <source>Bench view</source>
        <translation>测试台视图</translation>
    </message>
    <message>
        <source>Board %1</source>
        <translation>板卡 %1</translation>
    </message>
    <message>
        <source>%1, firmware %2</source>
        <translation>%1，固件 %2</translation>
    </message>
    <message>
        <source>%1: connected</source>
        <translation>%1：已连接</translation>
    </message>
    <message>
        <source>%1: unplugged</source>
        <translation>%1：已拔出</translation>
    </message>
    <message>
        <source>%1: lent to other programs</source>
        <translation>%1：已借给其他程序</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Operational &amp;notes</source>
        <translation>操作说明(&amp;N)</translation>
    </message>
    <message>
        <source>Reading the calibration records of %1...</source>
        <translation>正在读取 %1 的校准记录...</translation>
    </message>
    <message>
        <source>%1: not connected, waiting for it</source>
        <translation>%1：未连接，正在等待</translation>
    </message>
    <message>
        <source>Not connected: waiting for bridge board %1; click CONNECT to use the boards that are there instead.</source>
        <translation>未连接：正在等待桥接板 %1；单击 CONNECT 改用现有的板卡。</translation>
    </message>
    <message>
        <source>Boards lent to other programs (CONNECT takes them back)</source>
        <translation>板卡已借给其他程序（CONNECT 可收回）</translation>
    </message>
    <message>
        <source>No board connected</source>
        <translation>未连接板卡</translation>
    </message>
    <message>
        <source>Board &amp;%1</source>
        <translation>板卡 &amp;%1</translation>
    </message>
    <message>
        <source>Board &amp;%1: %2</source>
        <translation>板卡 &amp;%1：%2</translation>
    </message>
    <message>
        <source>&amp;Lend the boards to other programs</source>
        <translation>将板卡借给其他程序(&amp;L)</translation>
    </message>
    <message>
        <source>Closes the boards so that vcxctl or a script can use them; CONNECT takes them back</source>
        <translation>关闭板卡，以便 vcxctl 或脚本使用；CONNECT 可收回</translation>
    </message>
    <message>
        <source>&amp;Board</source>
        <translation>板卡(&amp;B)</translation>
    </message>
    <message>
        <source>Stored %1 in the EEPROM, verified</source>
        <translation>已将 %1 存入 EEPROM，已验证</translation>
    </message>
    <message>
        <source>Stored %1 in the EEPROM: not verified, the EEPROM gave back %2</source>
        <translation>已将 %1 存入 EEPROM：未通过验证，EEPROM 读回 %2</translation>
    </message>
    <message>
        <source>Storing %1 in the EEPROM failed: the calibrator did not answer</source>
        <translation>将 %1 存入 EEPROM 失败：校准器没有应答</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>恢复默认设置</translation>
    </message>
    <message>
        <source>Put the calculator&apos;s values, the display, the bit mode and the series of standard resistors back to their defaults, and forget the remembered board and window places?</source>
        <translation>将计算器的数值、显示方式、位模式和标准电阻系列恢复为默认值，并忘记记住的板卡和窗口位置？</translation>
    </message>
    <message>
        <source>Type VCOM in volts, for example 4.5: nothing written.</source>
        <translation>请输入以伏为单位的 VCOM，例如 4.5：未写入任何内容。</translation>
    </message>
    <message>
        <source>The calculator&apos;s divider gives no range: nothing written.</source>
        <translation>计算器的分压器没有给出范围：未写入任何内容。</translation>
    </message>
    <message>
        <source>%1 V lies outside the divider&apos;s range %2 .. %3 V: nothing written.</source>
        <translation>%1 V 超出分压器的范围 %2 .. %3 V：未写入任何内容。</translation>
    </message>
    <message>
        <source>Code %1 written: VCOM %2 V by the model</source>
        <translation>已写入代码 %1：按模型 VCOM 为 %2 V</translation>
    </message>
    <message>
        <source>Writing code %1 failed.</source>
        <translation>写入代码 %1 失败。</translation>
    </message>
</context>
<context>
    <name>moduleFileCheck</name>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>无法读取（%1）</translation>
    </message>
    <message>
        <source>it is not an ELF file</source>
        <translation>它不是 ELF 文件</translation>
    </message>
    <message>
        <source>the file ends at byte %1, inside its ELF header</source>
        <translation>文件在第 %1 字节处结束，位于其 ELF 头之内</translation>
    </message>
    <message>
        <source>its ELF header lists no program headers</source>
        <translation>其 ELF 头未列出程序头</translation>
    </message>
    <message>
        <source>the file ends at byte %1, inside its program headers</source>
        <translation>文件在第 %1 字节处结束，位于其程序头之内</translation>
    </message>
    <message>
        <source>its program headers lie past the first 64 KiB</source>
        <translation>其程序头位于前 64 KiB 之后</translation>
    </message>
    <message>
        <source>the file ends at byte %1, inside a loadable segment that ends at byte %2</source>
        <translation>文件在第 %1 字节处结束，位于一个结束于第 %2 字节的可加载段之内</translation>
    </message>
    <message>
        <source>it is not a PE file</source>
        <translation>它不是 PE 文件</translation>
    </message>
    <message>
        <source>the file ends at byte %1, inside its DOS header</source>
        <translation>文件在第 %1 字节处结束，位于其 DOS 头之内</translation>
    </message>
    <message>
        <source>the file ends at byte %1, inside its PE header</source>
        <translation>文件在第 %1 字节处结束，位于其 PE 头之内</translation>
    </message>
    <message>
        <source>its PE header lies past the first 64 KiB</source>
        <translation>其 PE 头位于前 64 KiB 之后</translation>
    </message>
    <message>
        <source>its PE header lists no sections</source>
        <translation>其 PE 头未列出任何节</translation>
    </message>
    <message>
        <source>the file ends at byte %1, inside its section table</source>
        <translation>文件在第 %1 字节处结束，位于其节表之内</translation>
    </message>
    <message>
        <source>its section table lies past the first 64 KiB</source>
        <translation>其节表位于前 64 KiB 之后</translation>
    </message>
    <message>
        <source>the file ends at byte %1, inside a section that ends at byte %2</source>
        <translation>文件在第 %1 字节处结束，位于一个结束于第 %2 字节的节之内</translation>
    </message>
</context>
</TS>
