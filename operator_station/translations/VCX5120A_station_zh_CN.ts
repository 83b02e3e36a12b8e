<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ReadingChart</name>
    <message>
        <source>Readings against code</source>
        <translation>读数与代码曲线</translation>
    </message>
    <message>
        <source>codes %1..%2</source>
        <translation>代码 %1..%2</translation>
    </message>
</context>
<context>
    <name>StationWindow</name>
    <message>
        <source>Panel station: %1</source>
        <translation>面板工位：%1</translation>
    </message>
    <message>
        <source>Recipe %1</source>
        <translation>配方 %1</translation>
    </message>
    <message>
        <source>Operator ID (Enter starts the shift):</source>
        <translation>操作员编号（按 Enter 开始班次）：</translation>
    </message>
    <message>
        <source>Operator ID</source>
        <translation>操作员编号</translation>
    </message>
    <message>
        <source>Shift check</source>
        <translation>班次检查</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>重试(&amp;R)</translation>
    </message>
    <message>
        <source>Retry the shift check</source>
        <translation>重新检查班次</translation>
    </message>
    <message>
        <source>Panel ID (scan, or type and Enter; Esc stops a tune):</source>
        <translation>面板编号（扫描，或输入后按 Enter；Esc 停止调校）：</translation>
    </message>
    <message>
        <source>Panel ID</source>
        <translation>面板编号</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>Result details</source>
        <translation>结果详情</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Shift counts</source>
        <translation>班次计数</translation>
    </message>
    <message>
        <source>Operator %1 · recipe %2 · board %3 · meter %4</source>
        <translation>操作员 %1 · 配方 %2 · 板 %3 · 仪表 %4</translation>
    </message>
    <message>
        <source>Panel ID %1 refused: it does not match the recipe&apos;s pattern %2</source>
        <translation>面板编号 %1 被拒绝：不符合配方的格式 %2</translation>
    </message>
    <message>
        <source>Panel %1 passed this shift (code %2, record %3). Tune it again? Enter: yes, Esc: no</source>
        <translation>面板 %1 本班次已合格（代码 %2，记录 %3）。要重新调校吗？Enter：是，Esc：否</translation>
    </message>
    <message>
        <source>Panel %1 not tuned again.</source>
        <translation>面板 %1 未重新调校。</translation>
    </message>
    <message>
        <source>TUNING</source>
        <translation>调校中</translation>
    </message>
    <message>
        <source>Panel %1</source>
        <translation>面板 %1</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>正在开始...</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>正在停止...</translation>
    </message>
    <message>
        <source>Step %1: code %2, reading %3</source>
        <translation>第 %1 步：代码 %2，读数 %3</translation>
    </message>
    <message>
        <source>Pass %1   Fail %2   Error %3   Yield %4</source>
        <translation>合格 %1   不合格 %2   错误 %3   良率 %4</translation>
    </message>
    <message>
        <source>Checking the records, the board and the meter...</source>
        <translation>正在检查记录、电路板和仪表...</translation>
    </message>
</context>
<context>
    <name>VerdictText</name>
    <message>
        <source>meter</source>
        <translation>仪表</translation>
    </message>
    <message>
        <source>board</source>
        <translation>电路板</translation>
    </message>
    <message>
        <source>records</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>verification</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>Record %1.</source>
        <translation>记录 %1。</translation>
    </message>
    <message>
        <source>Record %1 waits in the spool: %2</source>
        <translation>记录 %1 在本地缓存中等待：%2</translation>
    </message>
    <message>
        <source>No record was kept.</source>
        <translation>未保存记录。</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>合格 PASS</translation>
    </message>
    <message>
        <source>Code %1 stored.</source>
        <translation>代码 %1 已存储。</translation>
    </message>
    <message>
        <source>Code %1, not stored.</source>
        <translation>代码 %1，未存储。</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>不合格 FAIL</translation>
    </message>
    <message>
        <source>Nothing stored.</source>
        <translation>未存储任何内容。</translation>
    </message>
    <message>
        <source>ERROR: %1</source>
        <translation>错误 ERROR：%1</translation>
    </message>
    <message>
        <source>The DAC is back at its code.</source>
        <translation>DAC 已恢复原代码。</translation>
    </message>
    <message>
        <source>STOPPED</source>
        <translation>已停止 STOPPED</translation>
    </message>
    <message>
        <source>The tune was stopped: nothing stored.</source>
        <translation>调校已停止：未存储任何内容。</translation>
    </message>
    <message>
        <source>The shift cannot start:</source>
        <translation>班次无法开始：</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>电路板</translation>
    </message>
    <message>
        <source>Meter</source>
        <translation>仪表</translation>
    </message>
    <message>
        <source>Put it right, then Retry (Enter).</source>
        <translation>排除问题后重试（Enter）。</translation>
    </message>
    <message>
        <source>Nothing was sent to the board.</source>
        <translation>未向电路板发送任何内容。</translation>
    </message>
</context>
</TS>
