-- The code rows a new central database needs for the console to start: the
-- system codes (code type APID; Remark holds the agent's TCP port), the code
-- types of the code-type picker, and the order amount limit.
INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate) VALUES ('APID', 'QJ62', '門市POS系統', '', '', '3501', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate) VALUES ('APID', 'QMA', '門市管理系統', '', '', '3502', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate) VALUES ('APID', 'RJP', '門市報表系統', '', '', '3503', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate) VALUES ('APID', 'WNE', '總部系統', '', '', '3504', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate) VALUES ('APID', 'GAVO', '後台會計系統', '', '', '3505', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));

INSERT INTO xxCODETYPE (CodeType, CodeDscp, FileDate) VALUES ('APID', '系統代號', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODETYPE (CodeType, CodeDscp, FileDate) VALUES ('UserID', '人員', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODETYPE (CodeType, CodeDscp, FileDate) VALUES ('ServType', '問題類型', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODETYPE (CodeType, CodeDscp, FileDate) VALUES ('ProcessType', '處理方式', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODETYPE (CodeType, CodeDscp, FileDate) VALUES ('ServRemark', '客服備註', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODETYPE (CodeType, CodeDscp, FileDate) VALUES ('ProdList', '耗材品項', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO xxCODETYPE (CodeType, CodeDscp, FileDate) VALUES ('OrderUnit', '包裝單位', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));

INSERT INTO xxPARAM (ParamID, ParamName, ParamValue, Remark, FileDate) VALUES ('OrderAmtLimit', '訂單金額確認下限', '1000', '', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'));
